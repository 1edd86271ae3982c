/*
 * Checks that a store file is moved out of the way together with its companions, under the first
 * .corrupt-N name that is wholly free, and that nothing moves when the file is missing or not a
 * regular file. Each test lays out files in the fixture's temporary directory, calls setAsideFile,
 * then compares the names and bytes that are left.
 */
#include "engine/storage/SetAsideFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Appends to the last name without a separator, where the / operator would start a new component:
// settings.db and -wal give settings.db-wal.
fs::path withSuffix(const fs::path& path, const std::string& suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

class SetAsideFileTest : public ::testing::Test {
protected:
    TempDir dir_;
    // Built from dir_, so it must stay declared after it.
    fs::path file_ = dir_.path() / "settings.db";
};

TEST_F(SetAsideFileTest, MovesTheFileAndItsCompanionsUnderOneNewName) {
    writeFile(file_, "main");
    writeFile(withSuffix(file_, "-wal"), "wal");
    writeFile(withSuffix(file_, "-shm"), "shm");
    // Shares the prefix but is no companion, so it must stay where it is.
    writeFile(dir_.path() / "settings.db.other", "unrelated");

    const std::optional<fs::path> moved = eng::setAsideFile(file_);

    ASSERT_EQ(moved, withSuffix(file_, ".corrupt-1"));
    EXPECT_EQ(readFile(*moved), "main");
    EXPECT_EQ(readFile(withSuffix(*moved, "-wal")), "wal");
    EXPECT_EQ(readFile(withSuffix(*moved, "-shm")), "shm");
    EXPECT_FALSE(fs::exists(withSuffix(*moved, "-journal")));
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_FALSE(fs::exists(withSuffix(file_, suffix))) << suffix;
    }
    EXPECT_EQ(readFile(dir_.path() / "settings.db.other"), "unrelated");
}

TEST_F(SetAsideFileTest, SkipsNumbersUnderWhichAnyPartOfASetExists) {
    writeFile(file_, "new");
    writeFile(withSuffix(file_, ".corrupt-1"), "old one");
    // Only the log of set 2 exists, yet the number counts as used. Taking it would put the new
    // main file beside a log that belongs to another database.
    writeFile(withSuffix(file_, ".corrupt-2-wal"), "old two's log");

    EXPECT_EQ(eng::setAsideFile(file_), withSuffix(file_, ".corrupt-3"));
    EXPECT_EQ(readFile(withSuffix(file_, ".corrupt-1")), "old one");
    EXPECT_EQ(readFile(withSuffix(file_, ".corrupt-2-wal")), "old two's log");
    EXPECT_FALSE(fs::exists(withSuffix(file_, ".corrupt-2")));
    EXPECT_EQ(readFile(withSuffix(file_, ".corrupt-3")), "new");
}

TEST_F(SetAsideFileTest, OnlyRegularFilesMove) {
    fs::create_directories(file_);
    EXPECT_EQ(eng::setAsideFile(file_), std::nullopt) << "a folder";
    EXPECT_TRUE(fs::is_directory(file_));
    fs::remove(file_);
    std::ofstream(withSuffix(file_, ".target")) << "bytes";
    fs::create_symlink(withSuffix(file_, ".target"), file_);
    EXPECT_EQ(eng::setAsideFile(file_), std::nullopt) << "a link";
    EXPECT_TRUE(fs::is_symlink(file_));
    // Removes the link itself, not its target.
    fs::remove(file_);
    std::ofstream(file_) << "damaged";
    // A folder in a companion's place stays behind and does not stop the main file from moving.
    fs::create_directories(withSuffix(file_, "-wal"));
    EXPECT_EQ(eng::setAsideFile(file_), withSuffix(file_, ".corrupt-1"));
    EXPECT_TRUE(fs::is_directory(withSuffix(file_, "-wal"))) << "a companion that is a folder";
}

TEST_F(SetAsideFileTest, MissingFileIsNotSetAside) {
    EXPECT_EQ(eng::setAsideFile(file_), std::nullopt);
    EXPECT_TRUE(fs::is_empty(dir_.path()));
}

} // namespace
