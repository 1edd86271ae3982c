/*
 * Runs writeWholeFile against a new temporary directory in each test, then reads the disk back to
 * see what became of the target. Success must replace old content entirely, swap a link for a
 * regular file and leave no ".part" file beside the target. Failure must return false and leave no
 * such file either.
 */
#include "engine/platform/WholeFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace eng {
namespace {

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<std::uint8_t> kBytes = {'p', 'i', 'c', 0, 't'};

TEST(WholeFileTest, WritesAndReplacesAFileLeavingNoPartBehind) {
    TempDir dir;
    const std::string path = dir.write("shot", "an older and longer picture");
    ASSERT_TRUE(writeWholeFile(path, kBytes));
    // The length is explicit because the string would otherwise end at the embedded zero byte,
    // giving 3 characters instead of 5.
    EXPECT_EQ(contentOf(path), std::string("pic\0t", 5));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    ASSERT_TRUE(writeWholeFile(dir.file("new"), {}));
    EXPECT_EQ(std::filesystem::file_size(dir.file("new")), 0u);
}

TEST(WholeFileTest, ALinkIsReplacedAndWhatItNamesIsLeftAlone) {
    TempDir dir;
    const std::string target = dir.write("elsewhere", "kept");
    std::filesystem::create_symlink(target, dir.file("shot"));
    ASSERT_TRUE(writeWholeFile(dir.file("shot"), kBytes));
    EXPECT_FALSE(std::filesystem::is_symlink(dir.file("shot")));
    EXPECT_EQ(contentOf(dir.file("shot")), std::string("pic\0t", 5));
    EXPECT_EQ(contentOf(target), "kept");
}

TEST(WholeFileTest, NowhereToWriteFailsAndLeavesNothing) {
    TempDir dir;
    // With something inside it, the folder also shows that a failed write does not clear what
    // stands at the path.
    std::filesystem::create_directories(dir.file("a folder/inside"));
    // A folder occupies the ".part" name here, so the check below accepts a directory under that
    // name.
    std::filesystem::create_directories(dir.file("blocked.part"));
    for (const std::string& path :
         {dir.file("no/such/folder/shot"), dir.file("a folder"), dir.file("blocked")}) {
        EXPECT_FALSE(writeWholeFile(path, kBytes)) << path;
        EXPECT_FALSE(std::filesystem::exists(path + ".part") &&
                     !std::filesystem::is_directory(path + ".part"))
            << path;
    }
    EXPECT_TRUE(std::filesystem::exists(dir.file("a folder/inside")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("blocked")));
}

} // namespace
} // namespace eng
