#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace eng {

// One running game per data directory: an exclusive advisory lock (flock) on a lock file in
// the directory, held for the life of the object and let go when the process ends however it
// ends. Another process that asks for the same directory is refused at once.
class DirectoryLock {
public:
    enum class Outcome {
        Held,   // this process holds the directory
        Taken,  // another process holds it
        NoLock, // the lock file cannot be made (read-only folder, no folder): nobody can
                // write there either, so the game goes on unlocked
    };

    // Creates the directory if needed and locks "<dir>/<lockName>".
    static DirectoryLock acquire(const std::filesystem::path& dir,
                                 const std::string& lockName = "lock");

    DirectoryLock(DirectoryLock&& other) noexcept;
    DirectoryLock& operator=(DirectoryLock&& other) noexcept;
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    ~DirectoryLock();

    [[nodiscard]] Outcome outcome() const { return outcome_; }
    [[nodiscard]] const std::filesystem::path& lockFile() const { return lockFile_; }
    // Why the lock file could not be made, for NoLock.
    [[nodiscard]] const std::string& reason() const { return reason_; }

private:
    DirectoryLock() = default;

    int fd_ = -1;
    Outcome outcome_ = Outcome::NoLock;
    std::filesystem::path lockFile_;
    std::string reason_;
};

} // namespace eng
