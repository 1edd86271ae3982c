#include "tools/brovik/common/DataDirLock.h"

#include "engine/app/UserSettings.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/SettingsStore.h"

#include <ostream>

std::optional<eng::DirectoryLock> lockDataDirectory(const char* program, std::ostream& err) {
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
    return lock;
}
