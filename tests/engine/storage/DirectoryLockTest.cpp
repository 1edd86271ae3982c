#include "engine/storage/DirectoryLock.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using eng::DirectoryLock;
using Outcome = DirectoryLock::Outcome;

// What another process gets when it asks for `dir`.
Outcome outcomeInAnotherProcess(const std::filesystem::path& dir) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(static_cast<int>(DirectoryLock::acquire(dir).outcome()));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return static_cast<Outcome>(WEXITSTATUS(status));
}

TEST(DirectoryLockTest, OneHolderAtATimeAcrossProcesses) {
    TempDir dir;
    const std::filesystem::path data = dir.path() / "data";
    {
        const DirectoryLock held = DirectoryLock::acquire(data);
        ASSERT_EQ(held.outcome(), Outcome::Held);
        EXPECT_TRUE(std::filesystem::is_regular_file(data / "lock"));
        EXPECT_EQ(outcomeInAnotherProcess(data), Outcome::Taken);
        EXPECT_EQ(DirectoryLock::acquire(data).outcome(), Outcome::Taken)
            << "a second open in this process too";
        DirectoryLock moved = DirectoryLock::acquire(dir.path() / "other");
        moved = DirectoryLock::acquire(dir.path() / "third"); // lets "other" go
        EXPECT_EQ(outcomeInAnotherProcess(dir.path() / "other"), Outcome::Held);
    }
    EXPECT_EQ(outcomeInAnotherProcess(data), Outcome::Held) << "let go with the holder";
}

TEST(DirectoryLockTest, NoLockWhereNoFileCanBeMade) {
    TempDir dir;
    const std::filesystem::path file = dir.path() / "data";
    std::ofstream(file) << "a file, not a folder";
    const DirectoryLock lock = DirectoryLock::acquire(file);
    EXPECT_EQ(lock.outcome(), Outcome::NoLock);
    EXPECT_FALSE(lock.reason().empty());
}

} // namespace
