#pragma once

#include <filesystem>
#include <string>

namespace eng {

// One running game per data directory: an exclusive advisory lock (flock) on a lock file in
// the directory, held for the life of the object and let go when the process ends however it
// ends. Another process that asks for the same directory is refused at once.
class DirectoryLock {
public:
    enum class Outcome {
        Held,     // this process holds the directory
        Taken,    // another process holds it
        ReadOnly, // the folder cannot be written, so no lock file can be made there: this
                  // process may read the directory but must never write it (nor may any other
                  // that got this answer), even if the folder becomes writable later
        Refused,  // the lock cannot be taken for another reason (the lock file is a folder,
                  // a link or unreadable, the path is too long, ...): reason() says which
    };

    // Creates the directory if needed and locks "<dir>/<lockName>". A lock file that exists
    // in a read-only folder is locked through a read-only descriptor, so a second process is
    // still told apart there.
    static DirectoryLock acquire(const std::filesystem::path& dir,
                                 const std::string& lockName = "lock");

    DirectoryLock(DirectoryLock&& other) noexcept;
    DirectoryLock& operator=(DirectoryLock&& other) noexcept;
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    ~DirectoryLock();

    [[nodiscard]] Outcome outcome() const { return outcome_; }
    [[nodiscard]] const std::filesystem::path& lockFile() const { return lockFile_; }
    // Why the lock could not be taken, for ReadOnly and Refused ("the lock file is a
    // directory", "the path is too long", ...).
    [[nodiscard]] const std::string& reason() const { return reason_; }

private:
    DirectoryLock() = default;

    int fd_ = -1;
    Outcome outcome_ = Outcome::Refused;
    std::filesystem::path lockFile_;
    std::string reason_;
};

} // namespace eng
