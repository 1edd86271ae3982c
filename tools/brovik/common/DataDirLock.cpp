#include "tools/brovik/common/DataDirLock.h"

#include "engine/platform/FileUtils.h"

#include <ostream>

std::optional<eng::DirectoryLock> lockDataDirectory(const char* program, std::ostream& err) {
    const std::string dir = eng::FileUtils::getInstance().getWritablePath();
    eng::DirectoryLock lock = eng::DirectoryLock::acquire(dir, "brovik.lock");
    switch (lock.outcome()) {
    case eng::DirectoryLock::Outcome::Held:
        break;
    case eng::DirectoryLock::Outcome::Taken:
        err << program << ": another brovik is already running on the data directory " << dir
            << " (it holds " << lock.lockFile().string() << "); close it first\n";
        return std::nullopt;
    case eng::DirectoryLock::Outcome::NoLock:
        // Nothing can be written there either; the settings store says so on its own.
        err << program << ": cannot lock the data directory " << dir << " (" << lock.reason()
            << ")\n";
        break;
    }
    return lock;
}
