#include "tools/brovik/common/DataDirLock.h"

#include "engine/app/UserSettings.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/SettingsStore.h"

#include <filesystem>
#include <ostream>
#include <utility>

namespace {

namespace fs = std::filesystem;

// The folder the save file really lies in when it is a link to a file in a folder other than
// `dir`; nullopt when it is not a link, or links into `dir` itself. A link that leads nowhere
// is the store's to refuse.
std::optional<fs::path> linkedStoreFolder(const fs::path& store, const fs::path& dir) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(store, error))) {
        return std::nullopt;
    }
    const fs::path target = fs::canonical(store, error);
    if (error) {
        return std::nullopt;
    }
    const fs::path own = fs::canonical(dir, error);
    if (!error && own == target.parent_path()) {
        return std::nullopt;
    }
    return target.parent_path();
}

} // namespace

std::optional<DataDirLocks> lockDataDirectory(const char* program, std::ostream& err) {
    eng::UserSettings::setReadOnly(false);
    const eng::FileUtils& files = eng::FileUtils::getInstance();
    if (const std::string problem = files.writablePathProblem(); !problem.empty()) {
        err << program << ": " << problem << "; give one with --data-dir\n";
        return std::nullopt;
    }
    const std::string dir = files.getWritablePath();
    const std::size_t length = eng::UserSettings::filePath().native().size();
    if (length > eng::SettingsStore::maxPathLength()) {
        err << program << ": the path of the data directory is too long (the save file's would "
            << "have " << length << " characters; at most " << eng::SettingsStore::maxPathLength()
            << " can be opened)\n";
        return std::nullopt;
    }
    eng::DirectoryLock lock = eng::DirectoryLock::acquire(dir, "brovik.lock");
    switch (lock.outcome()) {
    case eng::DirectoryLock::Outcome::Held:
        break;
    case eng::DirectoryLock::Outcome::Taken:
        err << program << ": another brovik is already running on the data directory " << dir
            << " (it holds " << lock.lockFile().string() << "); close it first\n";
        return std::nullopt;
    case eng::DirectoryLock::Outcome::ReadOnly:
        // Nobody can write there, and this game never will, even if the folder becomes
        // writable while it runs: without the lock it could be a second writer.
        eng::UserSettings::setReadOnly(true);
        err << program << ": " << lock.reason() << " (" << dir
            << "): playing without saving progress\n";
        break;
    case eng::DirectoryLock::Outcome::Refused:
        err << program << ": cannot lock the data directory " << dir << ": " << lock.reason()
            << "\n";
        return std::nullopt;
    }
    const bool readOnly = lock.outcome() == eng::DirectoryLock::Outcome::ReadOnly;
    DataDirLocks locks;
    locks.push_back(std::move(lock));
    if (readOnly) {
        return locks; // never writes, so it shares nothing with a game elsewhere
    }
    const fs::path store = eng::UserSettings::filePath();
    const std::optional<fs::path> folder = linkedStoreFolder(store, dir);
    if (!folder) {
        return locks;
    }
    eng::DirectoryLock linked = eng::DirectoryLock::acquire(*folder, "brovik.lock");
    switch (linked.outcome()) {
    case eng::DirectoryLock::Outcome::Held:
        locks.push_back(std::move(linked));
        break;
    case eng::DirectoryLock::Outcome::Taken:
        err << program << ": another brovik is already running on " << folder->string()
            << ", where the save file " << store.string() << " links to (it holds "
            << linked.lockFile().string() << "); close it first\n";
        return std::nullopt;
    case eng::DirectoryLock::Outcome::ReadOnly:
        eng::UserSettings::setReadOnly(true);
        err << program << ": the save file " << store.string() << " links into " << folder->string()
            << ", where " << linked.reason() << ": playing without saving progress\n";
        break;
    case eng::DirectoryLock::Outcome::Refused:
        err << program << ": cannot lock " << folder->string() << ", where the save file "
            << store.string() << " links to: " << linked.reason() << "\n";
        return std::nullopt;
    }
    return locks;
}
