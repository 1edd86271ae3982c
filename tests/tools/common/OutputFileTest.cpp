/*
 * Exercises the write path of OutputFile: create() opens a target or reports a refusal in an error
 * string, stream() takes the text, and commit() decides whether the target changes. The checks
 * look at the disk as well as at the return values, reading targets back and counting folder
 * entries. Targets are a plain file, a symbolic link, two device nodes, a folder and a path under
 * a missing folder.
 */
#include "tools/brovik/common/OutputFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::size_t entries(const fs::path& dir) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(OutputFile, TheFileAppearsWholeOnCommitAndNotAtAllWithout) {
    TempDir dir;
    const std::string path = dir.write("out.json", "before");
    {
        std::string error;
        auto file = OutputFile::create(path, error);
        ASSERT_TRUE(file) << error;
        file->stream() << "half a line";
        // The text has been streamed but not committed, so a reader of the path must still get the
        // old contents.
        EXPECT_EQ(contents(path), "before");
    }
    EXPECT_EQ(contents(path), "before");
    EXPECT_EQ(entries(dir.path()), 1u) << "the temporary file went with the object";

    std::string error;
    auto file = OutputFile::create(path, error);
    ASSERT_TRUE(file) << error;
    // Over 200,000 characters without a final newline: the commit must deliver a long text in full
    // and add nothing to it.
    file->stream() << "line 1\n" << std::string(200'000, 'x') << "\nlast";
    ASSERT_TRUE(file->commit(error)) << error;
    EXPECT_EQ(contents(path), "line 1\n" + std::string(200'000, 'x') + "\nlast");
    EXPECT_EQ(entries(dir.path()), 1u);
}

// What lies at the path already: a link keeps being a link, a device a device, and a folder
// is refused.
TEST(OutputFile, KeepsLinksAndDevicesAndRefusesAFolder) {
    TempDir dir;
    const std::string real = dir.write("real.txt", "old");
    const std::string link = dir.file("link.txt");
    fs::create_symlink(real, link);
    std::string error;
    auto viaLink = OutputFile::create(link, error);
    ASSERT_TRUE(viaLink) << error;
    viaLink->stream() << "new\n";
    ASSERT_TRUE(viaLink->commit(error)) << error;
    // Both checks are needed: a commit that put a regular file in place of the link would leave
    // real.txt with "old".
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contents(real), "new\n");

    auto device = OutputFile::create("/dev/null", error);
    ASSERT_TRUE(device) << error;
    device->stream() << "gone\n";
    ASSERT_TRUE(device->commit(error)) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    fs::create_directory(dir.file("folder"));
    EXPECT_FALSE(OutputFile::create(dir.file("folder"), error));
    EXPECT_NE(error.find("directory"), std::string::npos) << error;
    EXPECT_FALSE(OutputFile::create(dir.file("no-such-folder/x.json"), error));
}

// A full device is told at the commit, and the file keeps what it held.
TEST(OutputFile, AFailedWriteIsToldAtTheCommit) {
    std::string error;
    auto full = OutputFile::create("/dev/full", error);
    ASSERT_TRUE(full) << error;
    // Opening /dev/full succeeds and writing to it fails for lack of space, so create() must pass
    // here.
    full->stream() << "a line\n";
    EXPECT_FALSE(full->commit(error));
    EXPECT_FALSE(error.empty());
}

} // namespace
