#pragma once

#include "engine/base/ScopedOverride.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Finds resource files along an ordered list of search paths and knows the writable data
// directory. One instance serves the process (getInstance); tests may make their own.
class FileUtils {
public:
    // Resource root: the current working directory at construction.
    FileUtils();

    static FileUtils& getInstance();

    // Full path of `name` in the first search path that holds it. An absolute name is returned
    // as it is when it exists. Empty when the file is nowhere (or the name is empty).
    std::string fullPathForFilename(const std::string& name) const;

    // Replaces the list. Relative entries are taken relative to the resource root; the root
    // itself is always kept as the last entry (and not repeated if it is in `paths`).
    void setSearchPaths(const std::vector<std::string>& paths);
    // The effective list, each entry absolute and ending with '/', the resource root last.
    std::vector<std::string> getSearchPaths() const;

    // Changing the root also moves the relative search paths with it.
    void setResourceRoot(const std::string& dir);
    // Absolute, ending with '/'.
    std::string getResourceRoot() const;

    // Ends with '/'; the directory is created if missing. On the desktop it is
    // $XDG_DATA_HOME/<name>/, else <home>/.local/share/<name>/ (home: $HOME, else the user
    // database's), with the application's name, unless setWritablePath chose one. Empty when
    // there is none (writablePathProblem() says why): never a folder shared with other users.
    std::string getWritablePath() const;
    // Why there is no writable directory; empty when there is one.
    std::string writablePathProblem() const;
    // An empty string returns to the default.
    void setWritablePath(const std::string& dir);
    // The name of the application's own data folder; the application gives it at start-up
    // ("application" until then).
    void setApplicationName(const std::string& name);
    std::string getApplicationName() const { return applicationName_; }

    bool isFileExist(const std::string& name) const;

    // The whole file, looked up like fullPathForFilename; nullopt if missing or unreadable.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>>
    getDataFromFile(const std::string& name) const;
    [[nodiscard]] std::optional<std::string> getStringFromFile(const std::string& name) const;

private:
    std::string resourceRoot_;
    std::vector<std::string> searchPaths_; // as given, without the root
    std::string writablePath_;             // empty: the platform default
    std::string applicationName_ = "application";
};

// The folder that holds applications' data folders (without the trailing '/'), from the values
// of XDG_DATA_HOME and HOME and the home folder the user database gives (null when absent):
// the first that is an absolute path, HOME's and the database's with "/.local/share" added.
// Empty when none is.
[[nodiscard]] std::string dataHome(const char* xdgDataHome, const char* home, const char* userHome);
// This user's home folder as the user database (getpwuid) gives it; empty when it has none.
[[nodiscard]] std::string userDatabaseHome();

// The shared instance's paths and name are swapped whole: ScopedOverride<FileUtils> with a
// copy of getInstance() lets a test change them and puts them back afterwards.
template <>
struct ServiceSlot<FileUtils> {
    using Value = FileUtils;
    static Value exchange(Value files);
};

} // namespace eng
