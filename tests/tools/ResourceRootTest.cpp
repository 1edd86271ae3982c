#include "tools/brovik/common/ResourceRoot.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A machine with every kind of place: an override with and without res/, a program installed
// under bin/ and under Debian's games/, each with its resources beside it, and a source tree.
class ResourceRootTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* res : {"override/res/images/", "gnu/share/brovik/res/",
                                "debian/share/games/brovik/res/", "source/res/"}) {
            tmp_.write(std::string(res) + "elements.plist", "<plist/>");
        }
        for (const char* empty :
             {"stale/x", "gnu/bin/x", "debian/games/x", "build/tools/x", "file/share/brovik/x"}) {
            tmp_.write(empty, "");
        }
        // res as a file is no resource folder.
        tmp_.write("file/share/brovik/res", "");
        tmp_.write("file/bin/x", "");
    }

    std::string at(const std::string& relative) const { return tmp_.file(relative); }

    ResourcePlaces places(const std::string& override, const std::string& program) const {
        ResourcePlaces p;
        p.override = override.empty() ? std::string() : at(override);
        p.programDir = program.empty() ? std::string() : at(program);
        p.installedFromProgram = {"../share/brovik", "../share/games/brovik"};
        p.buildTree = at("source");
        return p;
    }

    TempDir tmp_;
};

TEST_F(ResourceRootTest, TheFirstPlaceHoldingResFolderWins) {
    struct Case {
        const char* what;
        const char* override;
        const char* program;
        const char* chosen;
    };
    const std::vector<Case> cases = {
        {"an override with res/ beats the installed tree", "override", "gnu/bin", "override"},
        {"installed under bin/, beside share/brovik/", "", "gnu/bin", "gnu/share/brovik"},
        {"installed under Debian's games/", "", "debian/games", "debian/share/games/brovik"},
        {"a build tree: nothing beside the program", "", "build/tools", "source"},
        {"res that is a file is not taken", "", "file/bin", "source"},
        {"the program's folder unknown", "", "", "source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(chooseResourceRoot(places(c.override, c.program)), at(c.chosen));
    }
}

TEST_F(ResourceRootTest, AnOverrideWithoutResIsToldAndPassedOver) {
    for (const char* stale : {"stale", "nowhere"}) {
        SCOPED_TRACE(stale);
        testing::internal::CaptureStderr();
        const std::string chosen = chooseResourceRoot(places(stale, "gnu/bin"));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(chosen, at("gnu/share/brovik"));
        EXPECT_NE(err.find("BROVIK_RESOURCE_ROOT=" + at(stale)), std::string::npos) << err;
    }
}

// The program's own folder is where it lies, whatever the working folder, and the path from
// it to the installed resources is the install layout's.
TEST_F(ResourceRootTest, ThisProgramsOwnPlaces) {
    const ResourcePlaces own = resourcePlaces();
    EXPECT_EQ(own.buildTree, BROVIK_SOURCE_DIR);
    ASSERT_FALSE(own.programDir.empty());
    EXPECT_TRUE(std::filesystem::equivalent(own.programDir, BROVIK_TEST_PROGRAM_DIR));
    ASSERT_FALSE(own.installedFromProgram.empty());
    EXPECT_EQ(own.installedFromProgram.front(), BROVIK_TEST_RESOURCES_FROM_PROGRAM);
}

} // namespace
