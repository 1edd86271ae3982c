/*
 * Turns resource names into paths of existing files, reads those files, and works out where the
 * application may write. Lookups and reads go through fullPathForFilename, which walks the list
 * that getSearchPaths builds from the stored entries and the resource root. The writable folder is
 * the one set explicitly, or else a default derived from the environment, the user database and
 * the application name. Folder strings end with '/' before a file name is appended to them.
 */
#include "engine/platform/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace eng {

namespace fs = std::filesystem;

std::string dataHome(const char* xdgDataHome, const char* home, const char* userHome) {
    // Relative values are not used (XDG says they are invalid), and there is no fallback
    // beyond the user's own home: a shared folder such as /tmp would let other users read and
    // write this user's data.
    const auto absolute = [](const char* dir) { return dir != nullptr && dir[0] == '/'; };
    if (absolute(xdgDataHome)) {
        return xdgDataHome;
    }
    for (const char* base : {home, userHome}) {
        if (absolute(base)) {
            return (fs::path(base) / ".local" / "share").string();
        }
    }
    return {};
}

std::string userDatabaseHome() {
    // sysconf gives -1 when the system states no size, hence the fixed starting size.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // ERANGE means the buffer is too small, so it doubles up to a bound: from 16384 bytes, six
    // doublings reach 1 MiB, the last size tried.
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    // pw_dir points into the buffer, so it is copied into the returned string before the buffer
    // goes.
    return found != nullptr && found->pw_dir != nullptr ? found->pw_dir : std::string();
}

namespace {

std::string withTrailingSlash(std::string dir) {
    // An empty string becomes "/", the file system root, so getWritablePath tests for empty before
    // it calls this.
    if (dir.empty() || dir.back() != '/') {
        dir.push_back('/');
    }
    return dir;
}

// Absolute form of `dir`, relative entries taken from `base`, normalised so that two spellings
// of one folder compare equal.
std::string resolveDir(const std::string& dir, const std::string& base) {
    fs::path p(dir);
    if (p.is_relative()) {
        p = fs::path(base) / p;
    }
    // With base "/data/", "ui/../img" becomes "/data/img/". The work is on text alone: symbolic
    // links are not resolved and the folder need not exist. The slash is added last because
    // normalising keeps "/data" and "/data/" different.
    return withTrailingSlash(p.lexically_normal().string());
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports a missing or unreachable path as false instead of throwing.
    return fs::is_regular_file(path, ec);
}

std::string defaultWritableDir(const std::string& name) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string base = dataHome(xdg, home, nullptr);
    if (base.empty()) { // the user database only when the environment gives nothing
        // The temporary string lives until this statement ends, and dataHome returns its own copy.
        base = dataHome(xdg, home, userDatabaseHome().c_str());
    }
    return base.empty() ? std::string() : (fs::path(base) / name).string();
}

} // namespace

FileUtils::FileUtils() {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    resourceRoot_ = withTrailingSlash(ec ? std::string("/") : cwd.lexically_normal().string());
}

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils ServiceSlot<FileUtils>::exchange(FileUtils files) {
    // Only the contents are swapped; references from getInstance() stay valid and see the new
    // values.
    return std::exchange(FileUtils::getInstance(), std::move(files));
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) {
        return {};
    }
    if (fs::path(name).is_absolute()) {
        return isRegularFile(name) ? name : std::string();
    }
    // The first match wins, so an earlier folder overrides a file of the same name in a later one.
    for (const std::string& dir : getSearchPaths()) {
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::vector<std::string> result;
    result.reserve(searchPaths_.size() + 1);
    for (const std::string& entry : searchPaths_) {
        // Resolved on every call, not when set; this is how relative entries follow a changed
        // root.
        std::string dir = resolveDir(entry, resourceRoot_);
        // A root listed early by the caller is dropped here and so still searched last. Other
        // repeated folders stay.
        if (dir != resourceRoot_) {
            result.push_back(std::move(dir));
        }
    }
    result.push_back(resourceRoot_);
    return result;
}

void FileUtils::setResourceRoot(const std::string& dir) {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    // A relative root is taken from the current directory, not from the previous root.
    resourceRoot_ = resolveDir(dir, ec ? std::string("/") : cwd.string());
}

std::string FileUtils::getResourceRoot() const {
    return resourceRoot_;
}

std::string FileUtils::getWritablePath() const {
    // The default is worked out anew on each call and ends in the application name; an explicitly
    // set folder is used without it.
    const std::string chosen =
        writablePath_.empty() ? defaultWritableDir(applicationName_) : writablePath_;
    if (chosen.empty()) {
        return {};
    }
    const std::string dir = withTrailingSlash(chosen);
    std::error_code ec;
    fs::create_directories(dir, ec); // a failure shows later, when a file cannot be written
    return dir;
}

std::string FileUtils::writablePathProblem() const {
    // Mirrors the choice in getWritablePath but creates nothing, so a folder that cannot be
    // created is not reported here.
    if (!writablePath_.empty() || !defaultWritableDir(applicationName_).empty()) {
        return {};
    }
    return "no data folder: XDG_DATA_HOME and HOME are not set to absolute paths and the user "
           "database has no home folder for this user";
}

void FileUtils::setWritablePath(const std::string& dir) {
    if (dir.empty()) {
        writablePath_.clear();
        return;
    }
    std::error_code ec;
    // Made absolute now, so a later change of working directory does not move it.
    const fs::path abs = fs::absolute(dir, ec);
    writablePath_ = withTrailingSlash((ec ? fs::path(dir) : abs).lexically_normal().string());
}

void FileUtils::setApplicationName(const std::string& name) {
    // A name that is no single folder name keeps the previous one.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        return;
    }
    // A later change moves the default folder from the next getWritablePath call on; files already
    // written stay where they were.
    applicationName_ = name;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::optional<std::vector<std::uint8_t>> FileUtils::getDataFromFile(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // An empty file gives an empty vector, which callers can tell from nullopt.
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return data;
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    auto data = getDataFromFile(name);
    if (!data) {
        return std::nullopt;
    }
    // Bytes are copied unchanged, zero bytes included.
    return std::string(data->begin(), data->end());
}

} // namespace eng
