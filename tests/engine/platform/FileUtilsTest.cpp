/*
 * Checks how file names are resolved and read, and where the writable data folder is placed. A
 * lookup walks the search paths in order and ends at the resource root, and the reading calls take
 * the same short names. The data folder comes from an explicit setting or else from the
 * environment and the user database, with the application name appended only in the second case.
 * Most tests work in a temporary folder, but the user database test forks a child process, since
 * changing user cannot be undone.
 */
#include "engine/platform/FileUtils.h"

#include "engine/platform/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <pwd.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace eng {
namespace {

using test::ScopedEnv;
using test::TempDir;

class FileUtilsTest : public ::testing::Test {
protected:
    // The root is kept with a trailing slash, the form in which the class returns folders, so
    // expected paths can be built by appending. It is computed from `tmp_`, which must therefore
    // stay declared before it.
    FileUtilsTest() : root_(tmp_.path().string() + "/") {
        tmp_.write("a/x.png", "a-x");
        tmp_.write("b/x.png", "b-x");
        tmp_.write("b/y.png", "b-y");
        tmp_.write("z.png", "root-z");
        tmp_.write("b/deep/dir.png/inner", ""); // a folder whose name looks like a file
        files_.setResourceRoot(tmp_.path().string());
    }

    TempDir tmp_;
    std::string root_;
    FileUtils files_;
};

TEST_F(FileUtilsTest, FindsEachNameInTheFirstSearchPathThatHoldsIt) {
    files_.setSearchPaths({"a", "b"});
    // The `..` puts this file beside the temporary folder, not inside it, to test an absolute name
    // outside the root. It is removed by hand further down for the same reason.
    const std::string outside = tmp_.write("../" + tmp_.path().filename().string() + "-o.png", "");
    struct Case {
        std::string name;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"x.png", root_ + "a/x.png"},   // in both: the first path wins
        {"y.png", root_ + "b/y.png"},   // only in the second
        {"z.png", root_ + "z.png"},     // only in the resource root
        {"b/x.png", root_ + "b/x.png"}, // a sub-path: found under the root
        {"../b/y.png", root_ + "a/../b/y.png"},
        {"deep/dir.png", ""}, // folders are not files
        {"missing.png", ""},
        {"", ""},
        {root_ + "z.png", root_ + "z.png"}, // absolute names stand for themselves
        {root_ + "missing.png", ""},
        {outside, outside},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files_.fullPathForFilename(c.name), c.expected) << c.name;
        EXPECT_EQ(files_.isFileExist(c.name), !c.expected.empty()) << c.name;
    }
    std::filesystem::remove(outside);

    // The same name now resolves to the other copy, so the earlier answer for x.png must not
    // outlive a change of the search paths.
    files_.setSearchPaths({"b", "a"});
    EXPECT_EQ(files_.fullPathForFilename("x.png"), root_ + "b/x.png");
}

TEST_F(FileUtilsTest, SearchPathsAreReplacedAndTheRootStaysLast) {
    const std::string elsewhere = tmp_.path().string() + "/b/deep";
    // Five entries go in and four come out. The root is given twice, with and without its slash,
    // and both are dropped in favour of the one entry at the end. "./b/" is tidied to the plain
    // folder, and the absolute path is kept without the root in front.
    files_.setSearchPaths({"a", root_, "./b/", elsewhere, tmp_.path().string()});
    EXPECT_EQ(files_.getSearchPaths(),
              (std::vector<std::string>{root_ + "a/", root_ + "b/", elsewhere + "/", root_}));

    files_.setSearchPaths({"b"});
    EXPECT_EQ(files_.getSearchPaths(), (std::vector<std::string>{root_ + "b/", root_}));
    EXPECT_EQ(files_.fullPathForFilename("x.png"), root_ + "b/x.png");

    files_.setSearchPaths({});
    EXPECT_EQ(files_.getSearchPaths(), std::vector<std::string>{root_});
    // With no search paths only the root itself is searched, and x.png lies in its subfolders a
    // and b.
    EXPECT_EQ(files_.fullPathForFilename("x.png"), "");
}

TEST_F(FileUtilsTest, RelativeSearchPathsFollowTheResourceRoot) {
    // Set before the root changes and not set again afterwards: relative entries have to be
    // resolved against whichever root is current.
    files_.setSearchPaths({"x"});
    TempDir other;
    other.write("x/only-here.png", "");
    files_.setResourceRoot(other.path().string());
    const std::string otherRoot = other.path().string() + "/";
    EXPECT_EQ(files_.getResourceRoot(), otherRoot);
    EXPECT_EQ(files_.getSearchPaths(), (std::vector<std::string>{otherRoot + "x/", otherRoot}));
    EXPECT_EQ(files_.fullPathForFilename("only-here.png"), otherRoot + "x/only-here.png");
    // z.png exists only under the old root, which must have left the search completely.
    EXPECT_EQ(files_.fullPathForFilename("z.png"), "");
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndReportsMissingOnes) {
    // The explicit length keeps the zero bytes. Together with the line feed and carriage return
    // they show that reading neither stops at a NUL nor translates line ends.
    const std::string binary("\x00\x01\xff\n\r\x00z", 7);
    tmp_.write("a/blob.bin", binary);
    tmp_.write("a/empty.txt", "");
    files_.setSearchPaths({"a"});

    const auto data = files_.getDataFromFile("blob.bin");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(std::string(data->begin(), data->end()), binary);
    EXPECT_EQ(files_.getStringFromFile("blob.bin"), binary);
    EXPECT_EQ(files_.getStringFromFile("z.png"), "root-z");

    // An empty file is a value with no bytes, which callers can tell apart from a missing file,
    // where there is no value at all.
    const auto empty = files_.getDataFromFile("empty.txt");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());

    EXPECT_FALSE(files_.getDataFromFile("missing.bin").has_value());
    EXPECT_FALSE(files_.getStringFromFile("").has_value());
    EXPECT_FALSE(files_.getStringFromFile("deep/dir.png").has_value());
}

TEST_F(FileUtilsTest, WritablePathComesFromXdgThenHomeUnlessSet) {
    const std::string base = tmp_.path().string();
    files_.setApplicationName("somegame");
    struct Case {
        // No value means that the variable is unset, which is a different case from one set to an
        // empty string, though both lead on to HOME.
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {base + "/xdg", base + "/home", base + "/xdg/somegame/"},
        {std::nullopt, base + "/home", base + "/home/.local/share/somegame/"},
        {"", base + "/home", base + "/home/.local/share/somegame/"},
        {"relative/xdg", base + "/home", base + "/home/.local/share/somegame/"}, // ignored
    };
    for (const Case& c : cases) {
        // The variables are overridden for one turn of the loop only, so no case sees the settings
        // of the one before.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        // Asking for the path must come before the folder check, because the folder is expected to
        // exist once the path has been handed out.
        EXPECT_EQ(files_.getWritablePath(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.expected;
    }

    ScopedEnv xdg("XDG_DATA_HOME", base + "/xdg");
    // An explicit path wins over XDG_DATA_HOME and is used as it stands, without the application
    // name; only the trailing slash is added.
    files_.setWritablePath(base + "/custom/data");
    EXPECT_EQ(files_.getWritablePath(), base + "/custom/data/");
    EXPECT_TRUE(std::filesystem::is_directory(base + "/custom/data"));
    // An empty path removes the explicit setting and returns to the environment, instead of
    // meaning the current folder.
    files_.setWritablePath("");
    EXPECT_EQ(files_.getWritablePath(), base + "/xdg/somegame/");

    // A name that would leave the data folder is refused.
    for (const char* bad : {"", "..", "a/b"}) {
        // A refused name leaves the previous one in force, so the path still ends in somegame.
        files_.setApplicationName(bad);
        EXPECT_EQ(files_.getWritablePath(), base + "/xdg/somegame/") << bad;
    }
}

// Where the data folders go: XDG_DATA_HOME, else HOME, else the user database's home, each
// only when it is an absolute path; never a folder that other users share.
TEST(FileUtilsDataHomeTest, TakesTheFirstAbsoluteOfXdgHomeAndTheUserDatabase) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* userHome;
        std::string expected;
    };
    // XDG_DATA_HOME is already a data folder and is taken as it is, while the two homes get
    // /.local/share appended. An empty or relative value is passed over like an unset one: "rel"
    // and "h/relative" both fall through to "/u". When nothing qualifies the result is empty.
    const std::vector<Case> cases = {
        {"/x", "/h", "/u", "/x"},
        {nullptr, "/h", "/u", "/h/.local/share"},
        {"", "/h", "/u", "/h/.local/share"},
        {"x/relative", "/h", "/u", "/h/.local/share"},
        {nullptr, nullptr, "/u", "/u/.local/share"},
        {nullptr, "", "/u", "/u/.local/share"},
        {"rel", "h/relative", "/u", "/u/.local/share"},
        {nullptr, nullptr, nullptr, ""},
        {nullptr, "relative", "", ""},
        {"", "", "also/relative", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dataHome(c.xdg, c.home, c.userHome), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

// The real lookup, in a child that changes its user: with neither variable set the home
// comes from the user database, and a user that has none gets no data folder at all.
TEST(FileUtilsDataHomeTest, WithoutHomeTheUserDatabaseDecidesAndNothingIsAFallback) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to run as other users";
    }
    // Runs the check in a forked process, so the changed user and environment never reach the
    // other tests. The verdict travels back as the exit status: 0 passed, 1 check failed, 2 could
    // not change user, 3 did not exit normally.
    const auto inChild = [](uid_t uid, const std::function<bool()>& check) {
        const pid_t child = fork();
        if (child == 0) {
            unsetenv("HOME");
            unsetenv("XDG_DATA_HOME");
            // The group has to change first: once setuid has given up root, the process may no
            // longer change its group.
            if (setgid(65534) != 0 || setuid(uid) != 0) {
                _exit(2);
            }
            // _exit ends the child at once, without exit handlers or static destructors inherited
            // from the test program, and keeps it from running on into the remaining tests.
            _exit(check() ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
    };
    const passwd* nobody = getpwuid(65534);
    ASSERT_NE(nobody, nullptr);
    // The home is copied into a string right away, because getpwuid may reuse its result for the
    // next lookup, and there is one below.
    const std::string expected = std::string(nobody->pw_dir) + "/.local/share/somegame/";
    EXPECT_EQ(inChild(65534,
                      [&expected] {
                          FileUtils files;
                          files.setApplicationName("somegame");
                          return files.getWritablePath() == expected &&
                                 files.writablePathProblem().empty();
                      }),
              0)
        << expected;
    // A user id the user database does not know.
    ASSERT_EQ(getpwuid(54321), nullptr);
    // With no home to be found the path stays empty and a problem is reported. The check on /tmp
    // makes sure that no shared folder is quietly used in its place.
    EXPECT_EQ(inChild(54321,
                      [] {
                          FileUtils files;
                          files.setApplicationName("somegame");
                          return files.getWritablePath().empty() &&
                                 !files.writablePathProblem().empty() &&
                                 !std::filesystem::exists("/tmp/somegame");
                      }),
              0);
}

TEST(FileUtilsDefaultsTest, RootIsTheWorkingDirectoryAndTheInstanceIsShared) {
    EXPECT_EQ(FileUtils().getResourceRoot(), std::filesystem::current_path().string() + "/");
    EXPECT_EQ(FileUtils().getSearchPaths(),
              std::vector<std::string>{std::filesystem::current_path().string() + "/"});
    // Both calls must give the same object, so settings made through one are seen through the
    // other.
    EXPECT_EQ(&FileUtils::getInstance(), &FileUtils::getInstance());
}

} // namespace
} // namespace eng
