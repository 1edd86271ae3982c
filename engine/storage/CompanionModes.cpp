/*
 * Repairs the permissions of a store's two side files by copying the store's own mode onto those
 * this process may not write. Whatever fails a check is skipped without an error, so the result
 * lists real changes only.
 */
#include "engine/storage/CompanionModes.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

std::vector<std::filesystem::path> matchCompanionModes(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> changed;
    struct stat store {};
    if (::access(file.c_str(), W_OK) != 0 || ::stat(file.c_str(), &store) != 0 ||
        !S_ISREG(store.st_mode)) {
        return changed;
    }
    constexpr std::array kSuffixes{"-wal", "-shm"};
    for (const char* suffix : kSuffixes) {
        const std::string companion = file.native() + suffix;
        if (::access(companion.c_str(), W_OK) == 0 || errno != EACCES) {
            continue; // writable, or not there
        }
        // Through a descriptor of the file itself, never what a link points to.
        const int fd = ::open(companion.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat info {};
        // Checking and changing go through one descriptor, so both concern the same file. The mask
        // drops the file type: 0100644 becomes 0644.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::fchmod(fd, store.st_mode & 07777) == 0) {
            changed.emplace_back(companion);
        }
        ::close(fd);
    }
    return changed;
}

} // namespace eng
