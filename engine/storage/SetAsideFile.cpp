#include "engine/storage/SetAsideFile.h"

#include <array>
#include <string>
#include <system_error>

namespace eng {

namespace {

namespace fs = std::filesystem;

constexpr std::array kCompanionSuffixes{"-wal", "-shm", "-journal"};
constexpr int kMaxSetAsideNumber = 9999;

fs::path withSuffix(const fs::path& path, const char* suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// symlink_status so that a dangling link counts as taken.
bool somethingAt(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

bool isFree(const fs::path& target) {
    if (somethingAt(target)) {
        return false;
    }
    for (const char* suffix : kCompanionSuffixes) {
        if (somethingAt(withSuffix(target, suffix))) {
            return false;
        }
    }
    return true;
}

bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error));
}

} // namespace

std::optional<fs::path> setAsideFile(const fs::path& file) {
    // Only files are ever moved: not a folder, a link or a device that happens to be there.
    if (!isRegularFile(file)) {
        return std::nullopt;
    }
    for (int n = 1; n <= kMaxSetAsideNumber; ++n) {
        const fs::path target = withSuffix(file, (".corrupt-" + std::to_string(n)).c_str());
        if (!isFree(target)) {
            continue;
        }
        std::error_code error;
        fs::rename(file, target, error);
        if (error) {
            return std::nullopt;
        }
        // Companions left behind would be taken for the fresh file's own, so move them too.
        for (const char* suffix : kCompanionSuffixes) {
            const fs::path companion = withSuffix(file, suffix);
            if (isRegularFile(companion)) {
                fs::rename(companion, withSuffix(target, suffix), error);
            }
        }
        return target;
    }
    return std::nullopt;
}

} // namespace eng
