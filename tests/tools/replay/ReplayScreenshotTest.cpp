// brovik replay --screenshot-dir: a picture after the opening and after every move, in either
// format; the pictures drawn over the one before are those a full redraw gives; a folder that
// cannot take them told once per picture.
#include "rules/bot/Bot.h"
#include "support/TempDir.h"
#include "tools/ReplayRun.h"
#include "tools/brovik/replay/Replay.h"
#include "tools/brovik/sim/SimPlayer.h"

#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Shared by options() and botDrops(): the bot's recorded slots and cells fit only a replay that
// deals the same pieces.
constexpr unsigned kSeed = 7;

class ReplayScreenshots : public testing::Test {
protected:
    // The last argument 1 replaces a value already in the environment, so the replay takes its
    // resources from the source tree whatever the caller has set.
    void SetUp() override { setenv("BROVIK_RESOURCE_ROOT", BROVIK_SOURCE_DIR, 1); }

    // A small portrait frame keeps the pictures cheap; tests that need another size, format or
    // data folder change the returned copy.
    ReplayOptions options(const std::string& shots) const {
        ReplayOptions o;
        o.seed = kSeed;
        o.dataDir = dir_.file("data");
        o.frameWidth = 108;
        o.frameHeight = 192;
        o.screenshotDir = shots;
        return o;
    }

    TempDir dir_;
};

// Pads the number to three digits, so shotName(1, "qoi") is "move-001.qoi". Number 0 is the
// picture taken after the opening.
std::string shotName(int move, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "move-%03d.%s", move, extension);
    return name;
}

// The first moves of a game the greedy bot plays from the replay's seed: every one is placed,
// and lines clear on the way.
std::string botDrops(rules::GameMode mode, int moves) {
    // Plays the game in the simulator and turns its record into script text, one "drop slot row
    // col" line per move. The count passed as the last argument limits the game, so a game that
    // ends sooner yields fewer lines.
    const auto bot = rules::bot::makeBot(rules::bot::BotKind::Greedy);
    const SimGameResult game = playSimGame(mode, 0, kSeed, *bot, moves);
    std::string lines;
    for (const rules::bot::BotMove& m : game.moves) {
        lines += "drop " + std::to_string(m.slot) + " " + std::to_string(m.row) + " " +
                 std::to_string(m.col) + "\n";
    }
    return lines;
}

// The script has three lines, and the wait counts as a move too, so four pictures are expected,
// numbered 0 to 3.
TEST_F(ReplayScreenshots, OneAfterTheOpeningAndEachMoveAllWrittenWhenTheReplayEnds) {
    for (const auto& [format, extension] :
         {std::pair{ScreenshotFormat::Qoi, "qoi"}, std::pair{ScreenshotFormat::Png, "png"}}) {
        const std::string shots = dir_.file(std::string("shots-") + extension);
        ReplayOptions o = options(shots);
        // A data folder per format keeps the second run from starting on what the first one
        // stored.
        o.dataDir = dir_.file(std::string("data-") + extension);
        o.screenshotFormat = format;
        const ReplayRun result = runScript(o, "0 3 3\ndrop 1 6 0 1\nwait 0.5\n");
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(result.errors, "");
        for (int move = 0; move <= 3; ++move) {
            const auto image = eng::Image::load(shots + "/" + shotName(move, extension));
            ASSERT_TRUE(image) << shotName(move, extension);
            EXPECT_EQ(image->width, 108);
            EXPECT_EQ(image->height, 192);
        }
        // Counting the entries also catches a leftover temporary file or a picture too many, which
        // loading by name would miss.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shots),
                                std::filesystem::directory_iterator()),
                  4);
        // The board changed between the opening and the first drop.
        EXPECT_NE(eng::Image::load(shots + "/" + shotName(0, extension))->pixels,
                  eng::Image::load(shots + "/" + shotName(1, extension))->pixels);
    }
}

// Each screenshot draws and reads back only what changed since the one before; the pictures
// must be exactly those of drawing every one whole. Taken early, they catch the clears, the
// count-up, the pieces dealt in, the overlays popping in and out, and in the bomb game the
// bombs.
TEST_F(ReplayScreenshots, DrawnOverTheOneBeforeTheyAreThoseOfAFullRedraw) {
    struct Case {
        rules::GameMode mode;
        double at;
        int width;
        int height;
        std::string tail;
    };
    // The moment of the picture differs from case to case, so different stages of the animations
    // are caught. The tails open and close overlays or leave the game after the bot's drops.
    const Case cases[] = {
        {rules::GameMode::Classic, 0.25, 360, 640, "key escape 0.1\nkey escape 0.2\nwait 1\n"},
        {rules::GameMode::Classic, 1.0, 270, 480, "back 0.3\ntap btnhome 0.5\n"},
        {rules::GameMode::Bomb, 0.5, 360, 640, "key escape 0.2\n"},
    };
    for (const Case& c : cases) {
        const bool bomb = c.mode == rules::GameMode::Bomb;
        const std::string script = botDrops(c.mode, bomb ? 14 : 10) + c.tail;
        std::string dirs[2];
        // Runs the same script twice, first drawing over the kept picture and then drawing whole.
        // The shots go to dirs[0] and dirs[1] in that order.
        for (const bool kept : {true, false}) {
            const std::string shots =
                dir_.file((kept ? "kept-" : "whole-") + std::to_string(&c - cases));
            ReplayOptions o = options(shots);
            // The index comes from the address of c inside the array, which is why the loop must
            // take c by reference. Case 0 uses "data-0k" and "data-0w", so neither run sees the
            // other's data.
            o.dataDir = dir_.file("data-" + std::to_string(&c - cases) + (kept ? "k" : "w"));
            o.mode = bomb ? ReplayMode::Bomb : ReplayMode::Classic;
            o.frameWidth = c.width;
            o.frameHeight = c.height;
            o.screenshotAt = c.at;
            o.keptScreenshots = kept;
            const ReplayRun result = runScript(o, script);
            ASSERT_EQ(result.status, 0) << result.errors;
            dirs[kept ? 0 : 1] = shots;
        }
        int compared = 0;
        // The fully redrawn set decides how far the loop goes: it ends at the first number missing
        // there. A picture missing from the kept set fails the load check below.
        for (int move = 0;; ++move) {
            const std::string name = shotName(move, "qoi");
            if (!std::filesystem::exists(dirs[1] + "/" + name)) {
                break;
            }
            const auto kept = eng::Image::load(dirs[0] + "/" + name);
            const auto whole = eng::Image::load(dirs[1] + "/" + name);
            ASSERT_TRUE(kept && whole) << name;
            ASSERT_EQ(kept->pixels.size(), whole->pixels.size()) << name;
            // Counting the differing elements, rather than comparing the vectors, keeps a failure
            // message short and shows how large the difference is.
            std::size_t differ = 0;
            for (std::size_t i = 0; i < kept->pixels.size(); ++i) {
                differ += kept->pixels[i] != whole->pixels[i] ? 1 : 0;
            }
            EXPECT_EQ(differ, 0u) << name << " of case " << (&c - cases);
            ++compared;
        }
        // Without this bound the case would pass when no picture was written, since the loop would
        // end at once.
        EXPECT_GE(compared, 10) << "case " << (&c - cases);
    }
}

TEST_F(ReplayScreenshots, AFolderThatCannotTakeThemIsToldForEachPicture) {
    // A regular file stands where the screenshot folder should be, so no picture can be stored
    // under that path.
    const std::string notAFolder = dir_.write("file", "x");
    const ReplayRun result = runScript(options(notAFolder), "0 3 3\n");
    EXPECT_EQ(result.lines.size(), 2u);
    EXPECT_EQ(result.status, kCannotWriteStatus);
    // One script line asks for two pictures, the opening and the move. That makes two messages for
    // the pictures and one closing line with the total. The two output lines checked above show
    // that the replay itself still ran.
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 3) << result.errors;
    EXPECT_NE(result.errors.find("2 screenshot(s) could not be saved"), std::string::npos)
        << result.errors;
    EXPECT_NE(result.errors.find("could not save move-000.qoi in " + notAFolder), std::string::npos)
        << result.errors;
}

TEST_F(ReplayScreenshots,
       APictureWhoseNameIsTakenByAFolderIsToldTheOthersAreWrittenAndTheRunFails) {
    const std::string shots = dir_.file("shots");
    // The folder takes the very name of the second picture. The entry inside keeps it from being
    // empty, so it cannot be replaced by a plain rename, and shows afterwards that nothing was
    // removed.
    std::filesystem::create_directories(shots + "/move-001.qoi/inside");
    const ReplayRun result = runScript(options(shots), "0 3 3\ndrop 1 6 0 1\n");
    EXPECT_EQ(result.status, kCannotWriteStatus);
    // Compared as a whole, so any further message would fail the test.
    EXPECT_EQ(result.errors, "brovik replay: could not save move-001.qoi in " + shots +
                                 "\nbrovik replay: 1 screenshot(s) could not be saved\n");
    EXPECT_TRUE(std::filesystem::exists(shots + "/move-001.qoi/inside"));
    for (int move : {0, 2}) {
        EXPECT_TRUE(eng::Image::load(shots + "/" + shotName(move, "qoi"))) << move;
    }
    // A picture that could not take its final name must not leave its partial file behind.
    EXPECT_FALSE(std::filesystem::exists(shots + "/move-001.qoi.part"));
}

} // namespace
