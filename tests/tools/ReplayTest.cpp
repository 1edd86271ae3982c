/*
 * Runs scripted games through the replay tool and checks the JSON lines it prints, its exit status
 * and its error text. The fixture gives each test a temporary folder, and all runs within one test
 * share its "data" directory, so a later run meets whatever an earlier one saved. Several tests
 * depend on that: some resume the save, one deletes it, others lock it or put something else in
 * its place. The last two tests call the line and frame size parsers directly and start no game.
 */
#include "tools/brovik/replay/Replay.h"

#include "ReplayRun.h"
#include "support/TempDir.h"
#include "tools/brovik/common/FrameSize.h"
#include "tools/brovik/replay/ReplayCommand.h"

#include "engine/storage/DirectoryLock.h"
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class Replay : public testing::Test {
protected:
    // The last argument makes setenv replace a value already in the environment, so the tests read
    // the resources of the source tree whatever the caller has set.
    void SetUp() override { setenv("BROVIK_RESOURCE_ROOT", BROVIK_SOURCE_DIR, 1); }

    // Calls in one test share the data directory, so a second call continues the saved game and
    // its seed then has no effect on the board or pieces. A test that needs a fresh deal has to
    // remove the directory first.
    ReplayRun run(const std::string& moves, ReplayMode mode = ReplayMode::Classic,
                  unsigned seed = 7) {
        ReplayOptions options;
        options.mode = mode;
        options.seed = seed;
        options.dataDir = data_.file("data");
        return runScript(options, moves);
    }

    TempDir data_;
};

// Moves that try every cell for the left piece until one fits, as a simple player would.
std::string everyCellForTheLeftPiece() {
    // Gives 64 lines, from "0 0 0" to "0 7 7", row by row. The lines go on after a piece has
    // fitted, so a test interested in the first drop alone must stop there itself.
    std::string moves;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            moves += "0 " + std::to_string(r) + " " + std::to_string(c) + "\n";
        }
    }
    return moves;
}

} // namespace

TEST_F(Replay, PrintsTheOpeningThenOneLinePerMoveWithTheContractFields) {
    const ReplayRun result = run("# a comment\n\n0 0 0\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    // The comment and the blank line print nothing, which leaves the opening and the single move.
    ASSERT_EQ(result.lines.size(), 2u);
    const std::vector<std::string> fields = {"move",  "placed", "score",  "board",
                                             "bombs", "quiet",  "pieces", "dim",
                                             "over",  "best",   "screen", "overlay"};
    for (const auto& line : result.lines) {
        std::vector<std::string> keys;
        for (auto it = line.begin(); it != line.end(); ++it) {
            keys.push_back(it.key());
        }
        // nlohmann::json sorts keys; the order on the wire is checked below.
        EXPECT_EQ(keys.size(), fields.size());
        // One entry for each cell of the 8 by 8 board; pieces and dim have one for each of the
        // three slots.
        EXPECT_EQ(line["board"].size(), 64u);
        EXPECT_EQ(line["pieces"].size(), 3u);
        EXPECT_EQ(line["dim"].size(), 3u);
    }
    // The opening counts as move 0, so a line's index in the output is also its move number.
    EXPECT_EQ(result.lines[0]["move"], 0);
    EXPECT_EQ(result.lines[0]["placed"], false);
    EXPECT_EQ(result.lines[1]["move"], 1);
}

TEST_F(Replay, FieldsComeInTheirContractOrder) {
    ReplayOptions options;
    options.seed = 3;
    options.dataDir = data_.file("data");
    // An empty script still prints the opening, and that one line is enough to check the order.
    std::istringstream in("");
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runReplay(options, in, out, err), 0);
    const std::string line = out.str();
    std::size_t last = 0;
    // The quotes are part of each search text: without them "over" would also match inside
    // "overlay".
    for (const char* key :
         {"\"move\"", "\"placed\"", "\"score\"", "\"board\"", "\"bombs\"", "\"quiet\"",
          "\"pieces\"", "\"dim\"", "\"over\"", "\"best\"", "\"screen\"", "\"overlay\""}) {
        const std::size_t at = line.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at + 1, last) << key;
        last = at;
    }
}

TEST_F(Replay, ADropFillsTheBoardAndScoresTenPerBlock) {
    const ReplayRun result = run(everyCellForTheLeftPiece());
    ASSERT_EQ(result.status, 0);
    // The first move that places shows exactly the piece's blocks on the board.
    for (std::size_t i = 1; i < result.lines.size(); ++i) {
        if (!result.lines[i]["placed"].get<bool>()) {
            // A move that did not fit must leave the score of the line before.
            EXPECT_EQ(result.lines[i]["score"], result.lines[i - 1]["score"]);
            continue;
        }
        // A cell of 0 or more holds a block and a negative one is empty. A first piece of four
        // blocks must therefore give four filled cells and a score of 40.
        int filled = 0;
        for (int v : result.lines[i]["board"]) {
            filled += v >= 0 ? 1 : 0;
        }
        EXPECT_EQ(result.lines[i]["score"].get<int>(), 10 * filled);
        break;
    }
}

TEST_F(Replay, TheSameSeedReplaysTheSameGame) {
    const std::string moves = everyCellForTheLeftPiece();
    const ReplayRun first = run(moves);
    // Without this the second run would resume the first one's save instead of dealing anew from
    // the seed.
    std::filesystem::remove_all(data_.file("data"));
    const ReplayRun second = run(moves);
    EXPECT_EQ(first.lines, second.lines);
}

TEST_F(Replay, ASecondRunOnTheSameDataResumesTheSavedGame) {
    const ReplayRun first = run("1 3 3\n2 5 1\n0 0 4\n");
    ASSERT_EQ(first.status, 0);
    const nlohmann::json& last = first.lines.back();
    ASSERT_GT(last["score"].get<int>(), 0) << "some move must have placed";

    // The seed differs from the first run's 7 on purpose: equal pieces can then only come from the
    // save, not from the same deal made again. The empty script prints just the opening.
    const ReplayRun resumed = run("", ReplayMode::Classic, 99);
    ASSERT_EQ(resumed.lines.size(), 1u);
    EXPECT_EQ(resumed.lines[0]["board"], last["board"]);
    EXPECT_EQ(resumed.lines[0]["score"], last["score"]);
    EXPECT_EQ(resumed.lines[0]["pieces"], last["pieces"]);
}

TEST_F(Replay, AMalformedLineStopsWithStatusTwoAfterTheMovesBeforeIt) {
    const ReplayRun result = run("0 0 0\n\nthree 1 2\n0 4 4\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.lines.size(), 2u) << "the opening and the first move only";
    EXPECT_NE(result.errors.find("line 3"), std::string::npos) << result.errors;
}

TEST_F(Replay, ASecondGameOnTheSameDataDirectoryIsRefusedAtOnce) {
    {
        // The lock held here plays the part of another running game. It lasts until the inner
        // block closes, which is why the run after the block succeeds.
        const auto other = eng::DirectoryLock::acquire(data_.file("data"), "brovik.lock");
        ASSERT_EQ(other.outcome(), eng::DirectoryLock::Outcome::Held);
        const ReplayRun refused = run("0 0 0\n");
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(refused.lines.empty());
        EXPECT_NE(refused.errors.find("already running"), std::string::npos) << refused.errors;
    }
    EXPECT_EQ(run("0 0 0\n").status, 0) << "free again once the other one has gone";
}

TEST_F(Replay, ASaveFileThatLinksIntoAnotherDataDirectoryIsThatDirectorysToo) {
    // The save file of "data" is a link to the one of "other": a game on either writes it.
    const std::filesystem::path other = data_.file("other");
    std::filesystem::create_directories(other);
    std::filesystem::create_directories(data_.file("data"));
    eng::SettingsStore::open(other / "settings.db")->flush();
    std::filesystem::create_symlink(other / "settings.db", data_.file("data") + "/settings.db");
    {
        // Only "other" is locked and "data" is free, so a refusal that names "other" shows that
        // the run followed the link to the real save file.
        const auto game = eng::DirectoryLock::acquire(other, "brovik.lock");
        ASSERT_EQ(game.outcome(), eng::DirectoryLock::Outcome::Held);
        const ReplayRun refused = run("0 0 0\n");
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(refused.lines.empty());
        EXPECT_NE(refused.errors.find("already running on " + other.string()), std::string::npos)
            << refused.errors;
    }
    ASSERT_EQ(run("0 4 4\n").status, 0) << "free again once the other one has gone";
    const auto lock = eng::DirectoryLock::acquire(other, "brovik.lock");
    EXPECT_EQ(lock.outcome(), eng::DirectoryLock::Outcome::Held) << "both locks let go at the end";
}

TEST_F(Replay, AGameThatCouldNotSaveEndsWithItsOwnStatus) {
    // A folder where the save file should be: the game plays, but keeps nothing.
    std::filesystem::create_directories(data_.file("data") + "/settings.db");
    const ReplayRun result = run(everyCellForTheLeftPiece());
    EXPECT_EQ(result.status, kSaveFailedStatus);
    EXPECT_GT(result.lines.back()["score"].get<int>(), 0) << "the moves were played";
    EXPECT_NE(result.errors.find("not kept"), std::string::npos) << result.errors;
    // The run must neither delete nor replace what stands in the save file's place.
    EXPECT_TRUE(std::filesystem::is_directory(data_.file("data") + "/settings.db"));
}

TEST_F(Replay, BombModeReportsTheQuietCounter) {
    const ReplayRun result = run("0 0 0\n0 0 4\n0 4 0\n", ReplayMode::Bomb);
    ASSERT_EQ(result.status, 0);
    // Only drops that placed count. If the first and third moves fit and the second does not, the
    // expected values are 1, 1 and 2.
    int quietDrops = 0;
    for (std::size_t i = 1; i < result.lines.size(); ++i) {
        if (result.lines[i]["placed"].get<bool>()) {
            ++quietDrops; // nothing can clear on a board this empty
        }
        EXPECT_EQ(result.lines[i]["quiet"].get<int>(), quietDrops);
        EXPECT_TRUE(result.lines[i]["bombs"].empty());
    }
}

TEST(ReplayInput, LinesAreThreeIntegersWithASlotOfZeroToTwo) {
    struct Case {
        const char* line;
        int kind; // 0 move, 1 skipped, 2 bad
    };
    const Case cases[] = {
        {"0 7 0", 0},  {"  2 -1 9", 0},          {"", 1},      {"   ", 1},
        {"# note", 1}, {"  # indented note", 1}, {"3 0 0", 2}, {"-1 0 0", 2},
        {"1 2", 2},    {"1 2 3 4", 2},           {"a b c", 2}, {"1.5 2 3", 2},
    };
    for (const Case& c : cases) {
        // The kind is the index of the alternative the parser's variant holds. Only the slot has a
        // range here: -1 and 3 are bad as slots, while row -1 and column 9 pass.
        EXPECT_EQ(static_cast<int>(parseReplayLine(c.line).index()), c.kind)
            << '"' << c.line << '"';
    }
    const auto move = std::get<ReplayCommand>(parseReplayLine("2 -1 9"));
    EXPECT_EQ(move.slot, 2);
    EXPECT_EQ(move.row, -1);
    EXPECT_EQ(move.col, 9);
}

TEST(ReplayInput, FrameSizeIsWidthByHeight) {
    EXPECT_EQ(parseFrameSize("1080x2160")->height, 2160);
    // Covers a missing side, a zero or negative one, trailing text and no digits at all.
    for (const char* bad : {"1080", "x1920", "1080x", "0x100", "10x-5", "1080x1920px", "axb"}) {
        EXPECT_FALSE(parseFrameSize(bad).has_value()) << bad;
    }
}
