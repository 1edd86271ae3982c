// A store whose file was read-only for a while saves again once the file can be written:
// the companions SQLite made meanwhile take the file's permissions back.
#include "engine/storage/CompanionModes.h"

#include "support/TempDir.h"

#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using eng::SettingsStore;

constexpr uid_t kNobody = 65534;

// Runs `body` in a child process as an ordinary user (so that file permissions apply even
// when the tests run as root); its exit code, 100 when it could not become one.
template <class Body>
int asAnOrdinaryUser(const Body& body) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(100);
        }
        SettingsStore::setLogSink([](const std::string&) {});
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST(CompanionModesTest, AStoreOnceReadOnlySavesAgainWhenItsFileCanBeWritten) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(data, fs::perms::all);
    const fs::path file = data / "settings.db";
    const int status = asAnOrdinaryUser([&file] {
        {
            auto store = SettingsStore::open(file);
            store->setIntegerForKey("best", 1800);
            store->flush();
        }
        // The file is made read-only (a backup restored so, a user's chmod) while a game runs.
        ::chmod(file.c_str(), 0444);
        {
            auto store = SettingsStore::open(file);
            store->setIntegerForKey("best", 2500);
            store->flush();
        }
        struct stat shm {};
        if (::stat((file.native() + "-shm").c_str(), &shm) != 0 || (shm.st_mode & 0200) != 0) {
            return 3; // SQLite left no read-only companion: nothing to show
        }
        ::chmod(file.c_str(), 0644);
        {
            auto store = SettingsStore::open(file);
            if (store->getIntegerForKey("best", 0) != 1800) {
                return 4;
            }
            store->setIntegerForKey("best", 2500);
            store->flush();
            if (store->lastFlushFailed()) {
                return 5;
            }
        }
        return SettingsStore::open(file)->getIntegerForKey("best", 0) == 2500 ? 0 : 6;
    });
    EXPECT_EQ(status, 0) << "3: no read-only companion, 4: value lost, 5: the save failed, "
                            "6: the saved value did not come back";
}

TEST(CompanionModesTest, OnlyCompanionsOfAWritableFileChangeAndNeverThroughALink) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.db";
    std::ofstream(file) << "";
    std::ofstream(dir.path() / "elsewhere") << "";
    ::chmod((dir.path() / "elsewhere").c_str(), 0444);
    fs::create_symlink(dir.path() / "elsewhere", file.native() + "-wal");
    std::ofstream(file.native() + "-shm") << "";
    ::chmod((file.native() + "-shm").c_str(), 0444);
    fs::permissions(dir.path(), fs::perms::all);
    for (const fs::path& entry : fs::directory_iterator(dir.path())) {
        ::lchown(entry.c_str(), kNobody, kNobody);
    }
    const int status = asAnOrdinaryUser([&file, &dir] {
        ::chmod(file.c_str(), 0444);
        if (!eng::matchCompanionModes(file).empty()) {
            return 1; // the file itself cannot be written: nothing to match
        }
        ::chmod(file.c_str(), 0640);
        const auto changed = eng::matchCompanionModes(file);
        if (changed.size() != 1 || changed[0] != file.native() + "-shm") {
            return 2;
        }
        struct stat info {};
        ::stat((file.native() + "-shm").c_str(), &info);
        if ((info.st_mode & 07777) != 0640) {
            return 3;
        }
        ::stat((dir.path() / "elsewhere").c_str(), &info);
        return (info.st_mode & 07777) == 0444 ? 0 : 4;
    });
    EXPECT_EQ(status, 0) << "1: changed for a read-only file, 2: not just the -shm, 3: not the "
                            "file's permissions, 4: changed through the link";
}

} // namespace
