/*
 * Names a directory from the process id, a counter and a label, so parallel processes and several
 * objects in one process stay apart.
 */
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// A fresh directory under the system's temporary directory, removed with everything in it
// when the object goes.
class TempDirectory {
public:
    explicit TempDirectory(const std::string& label) {
        static int counter = 0;
        const std::string name = "brovik-storage-" + std::to_string(getpid()) + "-" +
                                 std::to_string(++counter) + "-" + label;
        path_ = std::filesystem::temp_directory_path() / name;
        // A directory left by an earlier process with the same id would otherwise bring its old
        // files along.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDirectory() {
        // Taking an error code keeps a failed removal from throwing out of the destructor, which
        // would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
