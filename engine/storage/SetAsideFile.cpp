#include "engine/storage/SetAsideFile.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace eng {

namespace {

namespace fs = std::filesystem;

constexpr std::array kCompanionSuffixes{"-wal", "-shm", "-journal"};
constexpr const char* kSetAsideInfix = ".corrupt-";
constexpr const char* kMarkerSuffix = ".moving";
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
    if (somethingAt(target) || somethingAt(withSuffix(target, kMarkerSuffix))) {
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

// Moves what is still left of the set to `target`: the companions first, the file last, so
// that the file standing under the new name means the whole set is there. Safe to run again
// after a kill at any point of it.
bool moveSet(const fs::path& file, const fs::path& target) {
    if (somethingAt(target)) {
        return true; // the file went last: everything went
    }
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = withSuffix(file, suffix);
        const fs::path moved = withSuffix(target, suffix);
        if (isRegularFile(companion) && !somethingAt(moved) &&
            std::rename(companion.c_str(), moved.c_str()) != 0) {
            return false;
        }
    }
    return isRegularFile(file) && std::rename(file.c_str(), target.c_str()) == 0;
}

} // namespace

std::optional<fs::path> setAsideFile(const fs::path& file) {
    // Only files are ever moved: not a folder, a link or a device that happens to be there.
    if (!isRegularFile(file)) {
        return std::nullopt;
    }
    for (int n = 1; n <= kMaxSetAsideNumber; ++n) {
        const fs::path target = withSuffix(file, (kSetAsideInfix + std::to_string(n)).c_str());
        if (!isFree(target)) {
            continue;
        }
        if (::mkdir(withSuffix(target, kMarkerSuffix).c_str(), 0755) != 0) {
            if (errno == EEXIST) {
                continue;
            }
            return std::nullopt;
        }
        if (!moveSet(file, target)) {
            return std::nullopt;
        }
        return target;
    }
    return std::nullopt;
}

std::optional<fs::path> resumeSetAside(const fs::path& file) {
    const std::string prefix = file.filename().string() + kSetAsideInfix;
    std::error_code error;
    fs::directory_iterator entries(file.parent_path(), error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        const std::size_t markerSize = std::char_traits<char>::length(kMarkerSuffix);
        if (name.size() <= prefix.size() + markerSize ||
            name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - markerSize, markerSize, kMarkerSuffix) != 0) {
            continue;
        }
        const std::string number =
            name.substr(prefix.size(), name.size() - prefix.size() - markerSize);
        if (number.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const fs::path target = withSuffix(file, (kSetAsideInfix + number).c_str());
        if (moveSet(file, target)) {
            return target;
        }
    }
    return std::nullopt;
}

void endSetAside(const fs::path& setAside) {
    ::rmdir(withSuffix(setAside, kMarkerSuffix).c_str());
}

} // namespace eng
