#include "engine/storage/DirectoryLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace eng {

DirectoryLock DirectoryLock::acquire(const std::filesystem::path& dir,
                                     const std::string& lockName) {
    DirectoryLock lock;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    lock.lockFile_ = dir / lockName;
    // Never truncated nor written: the lock is the whole of its meaning.
    const int fd = ::open(lock.lockFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        lock.reason_ = std::generic_category().message(errno);
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        ::close(fd);
        if (cause == EWOULDBLOCK) {
            lock.outcome_ = Outcome::Taken;
        } else {
            lock.reason_ = std::generic_category().message(cause);
        }
        return lock;
    }
    lock.fd_ = fd;
    lock.outcome_ = Outcome::Held;
    return lock;
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), outcome_(other.outcome_),
      lockFile_(std::move(other.lockFile_)), reason_(std::move(other.reason_)) {}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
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
