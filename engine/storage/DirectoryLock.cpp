/*
 * Claims a directory for one holder through an exclusive flock on a file inside it. Acquiring
 * makes the directory, opens the lock file, checks its type and then locks it, and the first step
 * that fails decides the outcome and the reason. The descriptor carries the lock, so moving the
 * object hands the lock over and destroying it releases it.
 */
#include "engine/storage/DirectoryLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace eng {

namespace {

namespace fs = std::filesystem;

bool folderCannotBeWritten(int error) {
    return error == EROFS || error == EACCES || error == EPERM;
}

// The cause of a failed open of the lock file, in words for a one-line refusal.
std::string openFailure(int error) {
    switch (error) {
    case ELOOP:
        return "the lock file is a symbolic link";
    case EISDIR:
        return "the lock file is a directory";
    case ENAMETOOLONG:
        return "the path is too long";
    case ENOTDIR:
        return "the data directory is not a directory";
    case EACCES:
    case EPERM:
        return "the lock file cannot be read (" + std::generic_category().message(error) + ")";
    default:
        return "the lock file cannot be opened (" + std::generic_category().message(error) + ")";
    }
}

} // namespace

DirectoryLock DirectoryLock::acquire(const fs::path& dir, const std::string& lockName) {
    DirectoryLock lock;
    lock.lockFile_ = dir / lockName;
    std::error_code made;
    // A directory that already exists is no error here, so only a real failure returns early.
    fs::create_directories(dir, made);
    if (made) {
        const int error = made.value();
        if (error == ENAMETOOLONG) {
            lock.reason_ = "the path is too long";
        } else if (folderCannotBeWritten(error)) {
            lock.outcome_ = Outcome::ReadOnly;
            lock.reason_ = "the data directory cannot be made (" + made.message() + ")";
        } else {
            lock.reason_ = "the data directory cannot be made (" + made.message() + ")";
        }
        return lock;
    }
    // Never truncated nor written: the lock is the whole of its meaning. O_NONBLOCK so that a
    // FIFO put there does not hang the open.
    constexpr int kFlags = O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(lock.lockFile_.c_str(), O_RDWR | kFlags, 0644);
    // EACCES can also come from the file alone: one with mode 0444 refuses O_RDWR but opens with
    // O_RDONLY, and flock needs no write access.
    if (fd < 0 && folderCannotBeWritten(errno)) {
        // A read-only folder: an existing lock file still locks through a read-only open.
        fd = ::open(lock.lockFile_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0 && errno == ENOENT) {
            lock.outcome_ = Outcome::ReadOnly;
            lock.reason_ = "the data directory is read-only, so no lock file can be made";
            return lock;
        }
    }
    // Here errno belongs to whichever open ran last, so the reason describes the final attempt.
    if (fd < 0) {
        lock.reason_ = openFailure(errno);
        return lock;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        lock.reason_ = S_ISDIR(info.st_mode) ? "the lock file is a directory"
                                             : "the lock file is not a regular file";
        return lock;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting. A flock belongs to the open file,
    // so a second acquire in this same process is also refused, as Taken.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int cause = errno;
        ::close(fd);
        if (cause == EWOULDBLOCK) {
            lock.outcome_ = Outcome::Taken;
        } else {
            lock.reason_ =
                "the lock file cannot be locked (" + std::generic_category().message(cause) + ")";
        }
        return lock;
    }
    lock.fd_ = fd;
    lock.outcome_ = Outcome::Held;
    return lock;
}

// The source is left with -1, so its destructor cannot close the descriptor and drop the lock now
// held here.
DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), outcome_(other.outcome_),
      lockFile_(std::move(other.lockFile_)), reason_(std::move(other.reason_)) {}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
    // Without this test, a self-move would close the descriptor and then keep its dead number.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
        outcome_ = other.outcome_;
        lockFile_ = std::move(other.lockFile_);
        reason_ = std::move(other.reason_);
    }
    return *this;
}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) {
        ::close(fd_); // closing lets the lock go
    }
}

} // namespace eng
