#pragma once

#include "util/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// A fresh directory under the system's temporary folder, removed with everything in it when
// the object goes. Every test that touches the file system works in one.
class TempDir : public TempFolder {
public:
    TempDir() {
        if (!made()) {
            ADD_FAILURE() << "mkdtemp failed";
        }
    }

    // `relative` under the directory, made with its parent folders, holding `content`.
    std::string write(std::string_view relative, std::string_view content) const {
        const std::filesystem::path target = path() / relative;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        return target.string();
    }
};
