/*
 * Checks what asking for a data directory's lock gives when the lock is free, already held,
 * impossible to take or only readable. One process cannot show all of this, so inAChild forks
 * children that ask for the lock themselves, as an unprivileged user where permissions matter. A
 * child hands back only its exit code, so an outcome travels as an integer and is cast back in the
 * parent. The parent prepares folders and modes first and makes the gtest checks itself, since a
 * failure recorded in a forked child would be lost with it.
 */
#include "engine/storage/DirectoryLock.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using eng::DirectoryLock;
using Outcome = DirectoryLock::Outcome;

constexpr uid_t kNobody = 65534;

// Runs `body` in a child process, as an ordinary user when this process is root (so that file
// permissions apply), and returns its exit code; 100 when the child could not become one.
int inAChild(bool asOrdinaryUser, const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first: once setuid has given up root, the process may no longer change
        // its group. When the tests do not run as root, the child stays the user it is.
        if (asOrdinaryUser && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(100);
        }
        // _exit skips the destructors of the parent's copied stack and the exit handlers, so the
        // child does not clean up directories the parent still uses. Objects local to the body are
        // destroyed as usual before this.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit code; 101 tells that apart from the 100 of a failed
    // change of user.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

// What another process gets when it asks for `dir`.
Outcome outcomeInAnotherProcess(const fs::path& dir, bool asOrdinaryUser = false) {
    // The lock is a temporary that dies before the child exits, so asking does not leave the
    // directory locked for the next check.
    return static_cast<Outcome>(inAChild(asOrdinaryUser, [&dir] {
        return static_cast<int>(DirectoryLock::acquire(dir).outcome());
    }));
}

TEST(DirectoryLockTest, OneHolderAtATimeAcrossProcesses) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    {
        // The data directory does not exist yet: acquiring the lock makes both it and the lock
        // file.
        const DirectoryLock held = DirectoryLock::acquire(data);
        ASSERT_EQ(held.outcome(), Outcome::Held);
        EXPECT_TRUE(fs::is_regular_file(data / "lock"));
        EXPECT_EQ(outcomeInAnotherProcess(data), Outcome::Taken);
        // Classic POSIX record locks belong to the process and would let this second request
        // through, so this check fails if the lock is ever built on them.
        EXPECT_EQ(DirectoryLock::acquire(data).outcome(), Outcome::Taken)
            << "a second open in this process too";
        DirectoryLock moved = DirectoryLock::acquire(dir.path() / "other");
        // The right side takes "third" first, then the assignment drops the lock on "other". The
        // child can therefore hold "other" while this object still lives.
        moved = DirectoryLock::acquire(dir.path() / "third"); // lets "other" go
        EXPECT_EQ(outcomeInAnotherProcess(dir.path() / "other"), Outcome::Held);
    }
    EXPECT_EQ(outcomeInAnotherProcess(data), Outcome::Held) << "let go with the holder";
}

// One obstacle to locking. The reason is only a fragment searched for in the lock's own text, so
// the wording around it may change.
struct Unlockable {
    const char* name;
    std::function<fs::path(const fs::path& base)> make; // returns the data directory
    const char* reason;                                 // words the reason must hold
};

// Whatever stands in the way of the lock, nobody gets it, each time with the cause named:
// never a game that goes on without it.
TEST(DirectoryLockTest, ALockThatCannotBeTakenIsRefusedWithItsCause) {
    const std::vector<Unlockable> cases{
        {"the lock file is a directory",
         [](const fs::path& base) {
             fs::create_directories(base / "data" / "lock");
             return base / "data";
         },
         "directory"},
        {"the lock file is a link to a file",
         [](const fs::path& base) {
             fs::create_directories(base / "data");
             std::ofstream(base / "target") << "";
             // The target exists and could be locked, so only a check for the link itself refuses
             // this one.
             fs::create_symlink(base / "target", base / "data" / "lock");
             return base / "data";
         },
         "symbolic link"},
        {"the lock file is a dangling link",
         [](const fs::path& base) {
             fs::create_directories(base / "data");
             // A creating open that followed this link would make the file "nowhere" outside the
             // data directory.
             fs::create_symlink(base / "nowhere", base / "data" / "lock");
             return base / "data";
         },
         "symbolic link"},
        {"the lock file is a FIFO",
         [](const fs::path& base) {
             fs::create_directories(base / "data");
             // Opening a FIFO for one direction can wait for its other end, so a mistake here may
             // show as a hang and not as a failed check.
             mkfifo((base / "data" / "lock").c_str(), 0644);
             return base / "data";
         },
         "not a regular file"},
        {"the data directory is a file",
         [](const fs::path& base) {
             std::ofstream(base / "data") << "a file, not a folder";
             return base / "data";
         },
         "cannot be made"},
        {"a folder name longer than NAME_MAX",
         [](const fs::path& base) { return base / std::string(300, 'n'); }, "too long"},
        {"a path longer than PATH_MAX",
         [](const fs::path& base) {
             fs::path deep = base;
             // Each step adds 201 characters, separator included, until the path is past 4200 and
             // so beyond Linux's 4096. The names stay at 200, below the limit for one name, so
             // only the total length is at fault.
             while (deep.native().size() <= 4200) {
                 deep /= std::string(200, 'p');
             }
             return deep;
         },
         "too long"},
    };
    for (const Unlockable& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path data = c.make(dir.path());
        const DirectoryLock lock = DirectoryLock::acquire(data);
        EXPECT_EQ(lock.outcome(), Outcome::Refused);
        EXPECT_NE(lock.reason().find(c.reason), std::string::npos) << lock.reason();
        // Refused and not Taken: the failed attempt above, still in scope, holds nothing.
        EXPECT_EQ(outcomeInAnotherProcess(data), Outcome::Refused) << "nor does a second game";
    }
}

// File permissions, as a user they apply to.
TEST(DirectoryLockTest, AnUnreadableLockIsRefusedAndAReadOnlyFolderStillLocks) {
    TempDir dir;
    // The other user must be able to pass through the base folder to reach the ones below.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    const fs::path unreadable = dir.path() / "unreadable";
    fs::create_directories(unreadable);
    std::ofstream(unreadable / "lock") << "";
    fs::permissions(unreadable / "lock", fs::perms::none);
    // The folder is open to everyone, so the refusal can come only from the mode of the lock file.
    fs::permissions(unreadable, fs::perms::all);
    EXPECT_EQ(outcomeInAnotherProcess(unreadable, true), Outcome::Refused);

    // A read-only folder that already has its lock file: locked through a read-only open, so
    // a second game there is told apart.
    const fs::path withLock = dir.path() / "with-lock";
    fs::create_directories(withLock);
    std::ofstream(withLock / "lock") << "";
    // Nobody gets write permission, neither the owner (a run as an ordinary user) nor others (a
    // run as root that changes to kNobody).
    fs::permissions(withLock, fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(inAChild(true,
                       [&withLock] {
                           const DirectoryLock held = DirectoryLock::acquire(withLock);
                           if (held.outcome() != Outcome::Held) {
                               return 1;
                           }
                           // This forks again from the child that holds the lock. The grandchild
                           // inherits the ordinary user, so it need not ask for the change. Exit
                           // code 1 means the lock was not held, 2 that the second request was not
                           // told it is taken.
                           return outcomeInAnotherProcess(withLock) == Outcome::Taken ? 0 : 2;
                       }),
              0);

    // Without one, nobody can lock it: every game there runs read-only.
    const fs::path without = dir.path() / "without-lock";
    fs::create_directories(without);
    fs::permissions(without, fs::perms::owner_read | fs::perms::owner_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(outcomeInAnotherProcess(without, true), Outcome::ReadOnly);
    EXPECT_EQ(outcomeInAnotherProcess(without / "below", true), Outcome::ReadOnly)
        << "a data directory that cannot be made there";
    // Deleting a folder's entries needs write permission on that folder, so it is given back
    // before the temporary directory goes.
    fs::permissions(withLock, fs::perms::all);
    fs::permissions(without, fs::perms::all);
}

} // namespace
