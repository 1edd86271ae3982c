// brovik replay --screenshot-dir: a picture after the opening and after every move, and a
// folder that cannot take them told once per picture.
#include "support/TempDir.h"
#include "tools/ReplayRun.h"
#include "tools/brovik/replay/Replay.h"

#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

class ReplayScreenshots : public testing::Test {
protected:
    void SetUp() override { setenv("BROVIK_RESOURCE_ROOT", BROVIK_SOURCE_DIR, 1); }

    ReplayOptions options(const std::string& shots) const {
        ReplayOptions o;
        o.seed = 7;
        o.dataDir = dir_.file("data");
        o.frameWidth = 108;
        o.frameHeight = 192;
        o.screenshotDir = shots;
        return o;
    }

    TempDir dir_;
};

TEST_F(ReplayScreenshots, OneAfterTheOpeningAndEachMoveAllWrittenWhenTheReplayEnds) {
    const ReplayRun result =
        runScript(options(dir_.file("shots")), "0 3 3\ndrop 1 6 0 1\nwait 0.5\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    for (const char* name : {"move-000.png", "move-001.png", "move-002.png", "move-003.png"}) {
        const auto image = eng::Image::load(dir_.file("shots") + "/" + name);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->width, 108);
        EXPECT_EQ(image->height, 192);
    }
    // The board changed between the opening and the first drop.
    EXPECT_NE(eng::Image::load(dir_.file("shots/move-000.png"))->pixels,
              eng::Image::load(dir_.file("shots/move-001.png"))->pixels);
}

TEST_F(ReplayScreenshots, AFolderThatCannotTakeThemIsToldForEachPicture) {
    const std::string notAFolder = dir_.write("file", "x");
    const ReplayRun result = runScript(options(notAFolder), "0 3 3\n");
    EXPECT_EQ(result.lines.size(), 2u);
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 2) << result.errors;
    EXPECT_NE(result.errors.find("could not save move-000.png in " + notAFolder), std::string::npos)
        << result.errors;
}

} // namespace
