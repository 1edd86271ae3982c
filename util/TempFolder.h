#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// A fresh folder under the system's temporary folder ("PREFIX-XXXXXX"), removed with all it
// holds when the object goes: for the tests, the benchmarks and the tools that need a place
// of their own for a while. The path is empty when the folder could not be made. Header only,
// so that the tests of every layer can use it without linking the utilities.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "brovik") {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
        if (!ec && mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TempFolder() {
        if (made()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    bool made() const { return !path_.empty(); }
    // The full path of `name` in the folder.
    std::string file(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
