// brovik replay scripts: the commands, the screen and overlay fields, and timing through the
// real screens on the manual clock.
#include "ReplayRun.h"
#include "rules/records/Leaderboard.h"
#include "rules/records/PlayerRecords.h"
#include "support/TempDir.h"
#include "tools/brovik/replay/Replay.h"
#include "tools/brovik/replay/ReplayCommand.h"
#include "tools/brovik/replay/ScriptInput.h"

#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Two single blocks dropped quickly on the chequer board leave three pieces that fit
// nowhere (the seed deals none of the single blocks): the game is lost 0.4 s after the
// first drop, and its game over is due 1.0 s after that.
const char* const kLosingDrops = "drop 0 0 1 0.1\n"
                                 "drop 0 0 3 0.9\n";

// Fixture for the scripted replays. The save helpers and run() use the same "data" folder inside
// the test's own temporary folder, so a game saved first is the one the replay resumes, and a
// second run() in one test picks up whatever the first left there unless the folder is removed in
// between.
class ReplayScript : public testing::Test {
protected:
    // The resource root must be in the environment before a replay builds its screens. It is set
    // for the whole process with overwrite on, so a value from the caller's shell does not count.
    void SetUp() override { setenv("BROVIK_RESOURCE_ROOT", BROVIK_SOURCE_DIR, 1); }

    // Seed 7 is part of what several tests expect: the pieces dealt after the losing drops and the
    // cell armed in the bomb test depend on it. Changing the default means checking those
    // scenarios again.
    ReplayRun run(const std::string& script, unsigned seed = 7,
                  ReplayMode mode = ReplayMode::Classic) {
        ReplayOptions options;
        options.mode = mode;
        options.seed = seed;
        options.dataDir = data_.file("data");
        return runScript(options, script);
    }

    // A saved classic game in the data folder: no two free cells side by side and no line
    // full, so that only single blocks fit; single blocks wait on the left and in the middle,
    // a 2 x 2 square on the right.
    void saveChequerGame(int score) {
        rules::GameRecords records;
        for (int i = 0; i < 64; ++i) {
            // Cell i is row i / 8, column i % 8, and is filled when their sum is even. Cell 0 is
            // filled, while cell 1 at (0, 1) and cell 3 at (0, 3) are free: these are the two
            // cells that kLosingDrops fills.
            records.playerMatrixData.setCell(i, (i / 8 + i % 8) % 2 == 0 ? 1 : -1);
        }
        records.playerMatrixData.setScore(score);
        records.playerMatrixData.setPiece(0, 0, 0);
        records.playerMatrixData.setPiece(1, 0, 0);
        records.playerMatrixData.setPiece(2, 6, 0);
        std::filesystem::create_directories(data_.file("data"));
        auto store =
            eng::SettingsStore::open(std::filesystem::path(data_.file("data")) / "settings.db");
        // A fatal assertion needs a function that returns void, and it leaves this helper only:
        // the calling test goes on after a failure here.
        ASSERT_NE(store, nullptr);
        store->setDataForKey(rules::GameRecords::kMatrixKey, records.playerMatrixData.bytes());
        // Written out before the replay opens its own store on the same file.
        store->flush();
    }

    // A saved bomb game as a kill during the explosion's shake leaves it: the bomb on (7, 4)
    // at `count` (0: it has gone off), blocks on (7, 0..3) or, with allBombs, bombs at the
    // same count there too; single blocks waiting.
    void saveBombGame(int count, int score, int quiet, bool allBombs = false) {
        // Starts from an empty folder because one test calls this in a loop. A best score or a
        // finished game left by the previous case would otherwise satisfy, or spoil, the checks of
        // the next one.
        std::filesystem::remove_all(data_.file("data"));
        rules::GameRecords records;
        auto& bomb = records.playerBombMatrixData;
        for (int c = 0; c < 4; ++c) {
            // The row's cells are 7 * 8 + c, so 56 to 59; the bomb set after the loop is cell 60.
            // With allBombs the five therefore stand side by side with equal counts.
            if (allBombs) {
                bomb.setBombCell(7 * 8 + c, count);
            } else {
                bomb.setBlockCell(7 * 8 + c, 2);
            }
        }
        bomb.setBombCell(7 * 8 + 4, count);
        bomb.setScore(score);
        bomb.setQuietMoveCount(quiet);
        for (int k = 0; k < 3; ++k) {
            bomb.setPiece(k, 0, 0);
        }
        save(rules::GameRecords::kBombMatrixKey, bomb.bytes());
    }

    // Stores one record under its key. A template so that it takes whatever type a record's
    // bytes() returns; it makes the folder again because saveBombGame() has just removed it.
    template <class Bytes>
    void save(const char* key, const Bytes& bytes) {
        std::filesystem::create_directories(data_.file("data"));
        auto store =
            eng::SettingsStore::open(std::filesystem::path(data_.file("data")) / "settings.db");
        ASSERT_NE(store, nullptr);
        store->setDataForKey(key, bytes);
        store->flush();
    }

    // The chequer game (scored 100) lost by kLosingDrops, then the commands of `then`.
    ReplayRun loseChequerGameThen(const char* then) {
        saveChequerGame(100);
        return run(std::string(kLosingDrops) + then);
    }

    // Whether a replay went through (status 0) with this many state lines: the opening and
    // one a command.
    static testing::AssertionResult ranThrough(const ReplayRun& result, std::size_t lines) {
        // The status is looked at first: a replay that stopped early is also short of lines, and
        // its message tells more than the count would.
        if (result.status != 0) {
            return testing::AssertionFailure()
                   << "status " << result.status << ": " << result.errors;
        }
        if (result.lines.size() != lines) {
            return testing::AssertionFailure()
                   << result.lines.size() << " state lines, not " << lines;
        }
        return testing::AssertionSuccess();
    }

    static int filled(const nlohmann::json& line) {
        int n = 0;
        // A free cell is -1 and 0 is a block like any other, hence the comparison with >= 0.
        for (int v : line["board"]) {
            n += v >= 0 ? 1 : 0;
        }
        return n;
    }

    TempDir data_;
};

TEST_F(ReplayScript, ButtonsAndTheBackKeyMoveBetweenScreensAndOverlays) {
    const ReplayRun result = run("0 3 3\n"
                                 "tap btnprev\n"     // pause
                                 "tap btnplay 0.5\n" // resume
                                 "tap btnreplay\n"   // home
                                 "back\n"            // the quit dialog
                                 "tap btnno\n"
                                 "wait 0.5\n"
                                 "tap btnplay_bomb\n");
    ASSERT_TRUE(ranThrough(result, 9u));
    // One pair for each state line, the opening first: entry i is what the i-th command leaves.
    // The line count checked above equals the length of this table, which keeps the loop inside
    // it.
    const std::pair<const char*, const char*> expected[] = {
        {"classic", ""},    {"classic", ""}, {"classic", "pause"}, {"classic", ""}, {"menu", ""},
        {"menu", "dialog"}, {"menu", ""},    {"menu", ""},         {"bomb", ""}};
    for (std::size_t i = 0; i < result.lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(result.lines[i]["move"], static_cast<int>(i));
        EXPECT_EQ(result.lines[i]["screen"], expected[i].first);
        EXPECT_EQ(result.lines[i]["overlay"], expected[i].second);
        EXPECT_EQ(result.lines[i]["placed"], i == 1);
    }
    // On the menu the game fields are those of the game just left.
    EXPECT_EQ(result.lines[4]["board"], result.lines[3]["board"]);
    // Compared with the line right after the drop, since pausing, resuming and going home must not
    // change the score.
    EXPECT_EQ(result.lines[4]["score"], result.lines[1]["score"]);
    EXPECT_GT(filled(result.lines[4]), 0);
    // The bomb game is a game of its own.
    EXPECT_EQ(filled(result.lines[8]), 0);
}

// The quit dialog's yes ends the game, and with it the replay: the lines after it are not run.
TEST_F(ReplayScript, AQuitEndsTheReplayAfterItsStateLine) {
    const ReplayRun result = run("tap btnreplay\n" // home
                                 "back\n"          // the quit dialog
                                 "tap btnyes\n"
                                 "tap btnplay\n"
                                 "0 3 3\n");
    // Five commands would give six lines. Four lines, the last still on the menu, show that
    // neither the tap on play nor the drop after the quit was run.
    ASSERT_TRUE(ranThrough(result, 4u)) << "the opening, home, back and the quit";
    EXPECT_EQ(result.lines.back()["move"], 3);
    EXPECT_EQ(result.lines.back()["screen"], "menu");
}

// State lines that cannot be written are a failure: status 4 and one line.
TEST_F(ReplayScript, StateLinesThatCannotBeWrittenEndItWithStatusFour) {
    // Two ways for output to fail. Writes to /dev/full fail for want of space, but the file stream
    // buffers, so the error may show only when the buffer is flushed; a stream with no buffer
    // behind it is bad from the start.
    std::ofstream full("/dev/full");
    std::ostream closed(nullptr);
    for (std::ostream* out : {static_cast<std::ostream*>(&full), &closed}) {
        ReplayOptions options;
        options.seed = 7;
        options.dataDir = data_.file("data");
        std::istringstream in("0 3 3\n1 4 4\n");
        std::ostringstream err;
        EXPECT_EQ(runReplay(options, in, *out, err), kCannotWriteStatus);
        const std::string said = err.str();
        EXPECT_NE(said.find("state lines cannot be written"), std::string::npos) << said;
        // One newline means one message, although the script has two commands whose state lines
        // could each have failed.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

// Input that gives `text` and then fails to read, as a disk error would.
class FailingInput : public std::streambuf {
public:
    // The read area covers the member, not the parameter, which has been moved from. The stream
    // buffer keeps pointers into text_, so the text must stay in place while it is being read.
    explicit FailingInput(std::string text) : text_(std::move(text)) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

private:
    // Called once the text is used up. Returning end-of-file would look like a script that ended
    // normally; the exception makes the reading stream set its bad bit instead, and that is what
    // tells the two cases apart.
    int_type underflow() override { throw std::runtime_error("read error"); }
    std::string text_;
};

TEST_F(ReplayScript, AScriptThatCannotBeReadStopsWithStatusTwoNotAsIfItHadEnded) {
    ReplayOptions options;
    options.seed = 7;
    options.dataDir = data_.file("data");
    {
        // Standard input that is a directory: every read fails.
        const int folder = ::open(data_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Opening a directory for reading succeeds on Linux; it is read() that fails, with the "Is
        // a directory" error looked for below.
        ASSERT_GE(folder, 0);
        ScriptInput script(folder);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runReplay(options, script.stream(), out, err), 2);
        EXPECT_NE(err.str().find("could not be read after line 0"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("Is a directory"), std::string::npos) << err.str();
        ::close(folder);
    }
    {
        FailingInput failing("0 3 3\nwait 1");
        std::istream in(&failing);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runReplay(options, in, out, err), 2);
        EXPECT_NE(err.str().find("could not be read after line 1"), std::string::npos) << err.str();
        const std::string lines = out.str();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2)
            << "the opening and the one whole line";
    }
}

TEST_F(ReplayScript, AnUnknownButtonStopsWithStatusTwoAfterTheLinesBeforeIt) {
    // The first tap opens the pause overlay, which has no button of that name, so the same tap
    // fails the second time.
    const ReplayRun result = run("tap btnprev\ntap btnprev\n");
    EXPECT_EQ(result.status, 2);
    ASSERT_EQ(result.lines.size(), 2u) << "the opening and the first tap";
    EXPECT_NE(result.errors.find("line 2"), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("btnprev"), std::string::npos) << "not on the pause overlay";
}

TEST_F(ReplayScript, ARestartFromPauseDuringTheWaitStartsAGameTheOldOneCannotEnd) {
    // The drops run for 0.1 s and 0.9 s, which leaves about 0.4 s before the game over is due. The
    // pause tap gets 0.1 s to stay inside that gap; the last wait is long enough for a game over
    // left pending by the old game to show itself.
    const ReplayRun result = loseChequerGameThen("tap btnprev 0.1\n"
                                                 "tap btnreplay\n"
                                                 "wait 5\n");
    ASSERT_TRUE(ranThrough(result, 6u));
    ASSERT_TRUE(result.lines[2]["over"]) << "lost, waiting for the game over";
    // The saved 100 plus 10 for each of the two single blocks.
    ASSERT_EQ(result.lines[2]["score"], 120);
    const nlohmann::json& last = result.lines.back();
    EXPECT_FALSE(last["over"]);
    EXPECT_EQ(last["overlay"], "") << "no game-over overlay over the new game";
    EXPECT_EQ(last["score"], 0);
    EXPECT_EQ(filled(last), 0);
    EXPECT_EQ(last["best"], 120) << "the lost game counts";
}

TEST_F(ReplayScript, HomeJustBeforeTheGameOverKeepsTheLostGameForTheNextVisit) {
    const ReplayRun result = loseChequerGameThen("tap btnreplay\n"
                                                 "tap btnplay\n"
                                                 "wait 3\n");
    ASSERT_TRUE(ranThrough(result, 6u));
    EXPECT_EQ(result.lines[3]["screen"], "menu");
    EXPECT_EQ(result.lines[3]["best"], 120) << "the lost game counts already";
    const nlohmann::json& back = result.lines[4];
    EXPECT_EQ(back["screen"], "classic");
    EXPECT_EQ(back["score"], 120) << "the saved game outlived the cross-fade";
    EXPECT_EQ(back["board"], result.lines[2]["board"]);
    EXPECT_TRUE(back["over"]) << "and is lost again at once";
    // The game over that leaving cut short becomes due again after the return, and the 3 s wait
    // lets it run.
    EXPECT_EQ(result.lines.back()["overlay"], "over");
}

TEST_F(ReplayScript, AResumedBombGameWhoseBombHasGoneOffEndsAtOnce) {
    // The replay's opening takes 5 s: by then the game over has run and its overlay is open.
    struct Case {
        const char* what;
        const char* script;
        bool newGame;
    };
    // The first case stays on the lost game, which must keep its score of 960; the other two leave
    // its results by a button and must end on a new game at score 0. Each script has two commands,
    // so one line count serves all three.
    const Case cases[] = {
        {"dropping", "drop 0 0 0 0.1\nwait 1\n", false},
        {"restarting", "tap btnreplay\nwait 1\n", true},
        {"leaving", "tap btnhome\ntap btnplay_bomb 3\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A count of 0 is a bomb that has already gone off, so the resumed game is lost before any
        // command.
        saveBombGame(0, 960, 4);
        const ReplayRun result = run(c.script, 7, ReplayMode::Bomb);
        ASSERT_TRUE(ranThrough(result, 3u));
        const nlohmann::json& opening = result.lines[0];
        EXPECT_TRUE(opening["over"]);
        EXPECT_EQ(opening["overlay"], "over");
        EXPECT_EQ(opening["score"], 960);
        EXPECT_EQ(opening["best"], 960) << "its score counts";
        EXPECT_FALSE(result.lines[1]["placed"]) << "nothing is played on it";
        const nlohmann::json& last = result.lines.back();
        EXPECT_EQ(last["best"], 960) << "and stays counted";
        EXPECT_EQ(last["score"], c.newGame ? 0 : 960);
        EXPECT_EQ(last["over"], !c.newGame);
    }
}

TEST_F(ReplayScript, ABombThatGoesOffWhereTheSameDropArmsStaysGoneOff) {
    // Five bombs at 1 on (7, 0..4) with the fifth quiet drop due: the drop sets them off
    // and arms one of the six filled cells; this seed draws a bomb.
    saveBombGame(1, 50, 4, true);
    const ReplayRun result = run("drop 0 0 0 0.1\n", 7, ReplayMode::Bomb);
    ASSERT_TRUE(ranThrough(result, 2u));
    EXPECT_TRUE(result.lines[1]["placed"]);
    // Each pair is a cell and its count: cells 56 to 60 are (7, 0) to (7, 4), all at 0. Had the
    // arming given one of them a new count, its pair would differ; had it chosen the block just
    // dropped on (0, 0), cell 0 would be in the list.
    EXPECT_EQ(result.lines[1]["bombs"],
              nlohmann::json::parse("[[56, 0], [57, 0], [58, 0], [59, 0], [60, 0]]"));
    EXPECT_TRUE(result.lines[1]["over"]);
}

TEST_F(ReplayScript, TheGameOverPutsTheGameInTheLocalLeaderboardShownByItsButtons) {
    const ReplayRun result = loseChequerGameThen("wait 5\n"
                                                 "tap btnplay\n"
                                                 "key escape\n"
                                                 "tap btnhome\n"
                                                 "tap btnpaihang\n"
                                                 "key enter\n");
    ASSERT_TRUE(ranThrough(result, 9u));
    EXPECT_EQ(result.lines[3]["overlay"], "over");
    EXPECT_EQ(result.lines[4]["overlay"], "leaderboard") << "the results' leaderboard button";
    EXPECT_EQ(result.lines[5]["overlay"], "over") << "Escape closes it, and only it";
    EXPECT_EQ(result.lines[5]["screen"], "classic");
    EXPECT_EQ(result.lines[6]["screen"], "menu");
    EXPECT_EQ(result.lines[7]["overlay"], "leaderboard") << "the menu's leaderboard button";
    EXPECT_EQ(result.lines[8]["overlay"], "") << "Enter closes it without the quit dialog";

    // Opened after the replay has returned, so this reads what the game left in its file and not
    // what a screen shows.
    auto store =
        eng::SettingsStore::open(std::filesystem::path(data_.file("data")) / "settings.db");
    ASSERT_NE(store, nullptr);
    const auto blob = store->getDataForKey(rules::Leaderboard::kKey);
    ASSERT_TRUE(blob.has_value());
    rules::Leaderboard board;
    board.assignBlob(*blob);
    ASSERT_EQ(board.entries(rules::GameMode::Classic).size(), 1u);
    // 100 saved plus two blocks of 10, the score the game was lost with.
    EXPECT_EQ(board.entries(rules::GameMode::Classic)[0].score, 120);
    EXPECT_GT(board.entries(rules::GameMode::Classic)[0].date, 20000101);
    EXPECT_TRUE(board.entries(rules::GameMode::Bomb).empty());
}

TEST_F(ReplayScript, KeyboardOnlyPlayPicksMovesDropsPutsBackPausesAndResumes) {
    const ReplayRun result = run("key 1\n" // the left piece over the board's middle
                                 "key up\n"
                                 "key up\n"
                                 "key enter\n"  // dropped where it is shown
                                 "key tab\n"    // the next piece
                                 "key escape\n" // put back
                                 "key escape\n" // pause
                                 "key escape\n" // resume
                                 "key 2\n"
                                 "key space\n");
    ASSERT_TRUE(ranThrough(result, 11u));
    // Counts the blocks on state line i, where line i follows the i-th key. The fixture's function
    // is named in full because this lambda hides it.
    const auto filled = [&](std::size_t i) { return ReplayScript::filled(result.lines[i]); };
    EXPECT_EQ(filled(3), 0) << "nothing drops before Enter";
    EXPECT_GT(filled(4), 0);
    // Ten points a block: a piece of three blocks gives 30. Nothing else adds to it, as one piece
    // on an empty board completes no line.
    EXPECT_EQ(result.lines[4]["score"], 10 * filled(4));
    EXPECT_EQ(filled(6), filled(4)) << "Escape put the piece back";
    EXPECT_EQ(result.lines[6]["overlay"], "");
    EXPECT_EQ(result.lines[7]["overlay"], "pause");
    EXPECT_EQ(result.lines[8]["overlay"], "") << "Escape resumes, and pauses no second time";
    EXPECT_GT(filled(10), filled(4)) << "Space drops too";
    EXPECT_EQ(result.lines[10]["screen"], "classic");
}

// The mouse holds its piece lower than a finger does; a drag by either puts the anchor block
// on the cell asked for.
TEST_F(ReplayScript, AMouseDragAndAFingerDragLandOnTheSameCells) {
    const ReplayRun finger = run("drop 1 5 2 1\ndrop 0 1 3 1\n");
    // Without this the mouse run would resume the finger's game. With the folder gone and the same
    // seed, both runs start from an empty board with the same pieces.
    std::filesystem::remove_all(data_.file("data"));
    const ReplayRun mouse = run("mouse 1 5 2 1\nmouse 0 1 3 1\n");
    ASSERT_EQ(finger.status, 0) << finger.errors;
    ASSERT_EQ(mouse.status, 0) << mouse.errors;
    ASSERT_EQ(mouse.lines.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_TRUE(mouse.lines[i]["placed"]) << i;
        EXPECT_EQ(mouse.lines[i]["board"], finger.lines[i]["board"]) << i;
    }
    // Equal boards alone would also pass if both drags missed by the same distance, so the cells
    // asked for are checked too: (5, 2) is index 42 and, below, (1, 3) is index 11.
    EXPECT_GE(mouse.lines[1]["board"][5 * 8 + 2], 0);
    EXPECT_GE(mouse.lines[2]["board"][1 * 8 + 3], 0);
}

TEST_F(ReplayScript, F1ShowsTheKeysAndTheLostGameWaitsForItsGameOverUntilTheyClose) {
    saveChequerGame(100);
    const ReplayRun result = run(std::string(kLosingDrops) + "key f1 10\n"
                                                             "key escape 5\n"
                                                             "key ? 0\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    ASSERT_EQ(result.lines.size(), 6u);
    EXPECT_TRUE(result.lines[2]["over"]);
    EXPECT_EQ(result.lines[3]["overlay"], "keys") << "the game stands still under the list";
    EXPECT_EQ(result.lines[4]["overlay"], "over") << "its game over comes once it is closed";
    EXPECT_EQ(result.lines[5]["overlay"], "over") << "the results take their own keys";
}

TEST_F(ReplayScript, InTheQuitDialogEscapeIsNoAndEnterOpensItAgain) {
    // Going home first matters: Escape, Enter and Backspace are tried here on the menu and its
    // dialog, not on a running game.
    const ReplayRun result = run("tap btnreplay\n"
                                 "back\n"
                                 "key escape\n"
                                 "key enter\n"
                                 "key backspace\n");
    ASSERT_TRUE(ranThrough(result, 6u));
    EXPECT_EQ(result.lines[1]["screen"], "menu");
    EXPECT_EQ(result.lines[2]["overlay"], "dialog");
    EXPECT_EQ(result.lines[3]["overlay"], "") << "Escape: no";
    EXPECT_EQ(result.lines[4]["overlay"], "dialog") << "Enter on the menu asks again";
    EXPECT_EQ(result.lines[5]["overlay"], "") << "Backspace: no";
}

TEST(ReplayCommandInput, CommandsTheirArgumentsAndTheirDefaultTimes) {
    struct Case {
        const char* line;
        // The index of the alternative that parseReplayLine() returns, so reordering that variant
        // breaks this table.
        int kind; // 0 command, 1 skipped, 2 bad
    };
    // The edges matter most here: slot 3 is refused, as are a row of 100 and a column of -100,
    // while 99 and -99 pass although they lie off the 8 x 8 board. Times are plain decimals, so a
    // sign, an exponent or a lone point is refused, and so is 3601. A number too big for an int is
    // bad input, not a wrapped value.
    const Case cases[] = {
        {"drop 1 2 3", 0},
        {"drop 1 2 3 0.25", 0},
        {"drop 1 2 3 4 5", 2},
        {"drop 1 2", 2},
        {"drop 3 0 0", 2},
        {"tap btnplay", 0},
        {"tap btnplay 2", 0},
        {"tap", 2},
        {"tap a b c", 2},
        {"tap bad\x01name", 2},
        {"back", 0},
        {"back 0", 0},
        {"back x", 2},
        {"wait 1.5", 0},
        {"wait", 2},
        {"wait -1", 2},
        {"wait 1e3", 2},
        {"wait 3601", 2},
        {"wait .", 2},
        {"jump 1", 2},
        {"0 100 0", 2},
        {"0 0 -100", 2},
        {"1 99 -99", 0},
        {"\t# note", 1},
        {"0 0 99999999999", 2},
        {"\x7f", 2},
        {"key escape", 0},
        {"key Enter 0.5", 0},
        {"key 1", 0},
        {"key ?", 0},
        {"key f1", 0},
        {"key", 2},
        {"key f13", 2},
        {"key left right", 2},
        {"mouse 0 1 2 0.5", 0},
        {"mouse 0 1", 2},
        {"mouse 3 1 2", 2},
    };
    for (const Case& c : cases) {
        // The excerpt is printed instead of the raw line because some cases hold control
        // characters.
        EXPECT_EQ(static_cast<int>(parseReplayLine(c.line).index()), c.kind)
            << '"' << lineExcerpt(c.line) << '"';
    }
    // std::get throws if the line was not parsed as a command, which fails the test here instead
    // of letting the later checks read a wrong alternative.
    const auto drop = std::get<ReplayCommand>(parseReplayLine("drop 1 2 3 0.25"));
    EXPECT_EQ(drop.kind, ReplayCommand::Kind::Drop);
    EXPECT_FALSE(drop.byMouse);
    const auto mouse = std::get<ReplayCommand>(parseReplayLine("mouse 2 7 0"));
    // A mouse drag is the same kind of command as a finger's drop, told apart by byMouse alone; it
    // shares the drop's default of 5 s.
    EXPECT_EQ(mouse.kind, ReplayCommand::Kind::Drop);
    EXPECT_TRUE(mouse.byMouse);
    EXPECT_EQ(mouse.slot, 2);
    EXPECT_EQ(mouse.row, 7);
    EXPECT_DOUBLE_EQ(mouse.seconds, 5.0);
    EXPECT_DOUBLE_EQ(drop.seconds, 0.25);
    // The short form, three bare numbers, is a drop too and has the same default time.
    EXPECT_DOUBLE_EQ(std::get<ReplayCommand>(parseReplayLine("0 0 0")).seconds, 5.0);
    EXPECT_DOUBLE_EQ(std::get<ReplayCommand>(parseReplayLine("drop 0 0 0")).seconds, 5.0);
    // Blanks around the command are not part of the button's name.
    const auto tap = std::get<ReplayCommand>(parseReplayLine("  tap btnhome  "));
    EXPECT_EQ(tap.kind, ReplayCommand::Kind::Tap);
    EXPECT_EQ(tap.widget, "btnhome");
    // A tap or a back with no time lasts 1 s, against the 5 s of a drop; a wait has no default and
    // is refused without its number.
    EXPECT_DOUBLE_EQ(tap.seconds, 1.0);
    EXPECT_DOUBLE_EQ(std::get<ReplayCommand>(parseReplayLine("back")).seconds, 1.0);
    EXPECT_DOUBLE_EQ(std::get<ReplayCommand>(parseReplayLine("wait 0.5")).seconds, 0.5);
    const auto key = std::get<ReplayCommand>(parseReplayLine("key Enter 0.5"));
    EXPECT_EQ(key.kind, ReplayCommand::Kind::Key);
    // Key names are read whatever their case, as "Enter" here and "enter" in the scripts above,
    // and Enter is the engine's Return key.
    EXPECT_EQ(key.key, eng::KeyCode::Return);
    EXPECT_DOUBLE_EQ(key.seconds, 0.5);
    EXPECT_EQ(std::get<ReplayCommand>(parseReplayLine("key 3")).key, eng::KeyCode::Num3);
}

TEST(ReplayCommandInput, ErrorsQuoteAShortPrintableExcerpt) {
    // The control character, the quote and the backslash each become \x and two hex digits, so an
    // excerpt put between quotes in a message cannot end them early.
    EXPECT_EQ(lineExcerpt("tap x\x01\"\\"), "tap x\\x01\\x22\\x5c");
    const std::string huge(100000, 'a');
    // Cut after 40 characters, with three dots to show that more followed.
    EXPECT_EQ(lineExcerpt(huge), std::string(40, 'a') + "...");
    EXPECT_EQ(lineExcerpt("short"), "short");
}

TEST(ReplayCommandInput, LongLinesAreCutAndTheNextLineStillRead) {
    // The first line is ten characters over the limit. Those ten must be thrown away with the
    // newline, or the next read would return "7777777777" instead of "wait 1".
    std::istringstream in(std::string(kMaxLineLength + 10, '7') + "\nwait 1\nlast");
    std::string line;
    EXPECT_EQ(readReplayLine(in, line), LineRead::TooLong);
    EXPECT_EQ(line.size(), kMaxLineLength);
    EXPECT_EQ(readReplayLine(in, line), LineRead::Line);
    EXPECT_EQ(line, "wait 1");
    // A last line without a newline still counts as a line when the input simply ends; the end is
    // reported by the read after it.
    EXPECT_EQ(readReplayLine(in, line), LineRead::Line);
    EXPECT_EQ(line, "last");
    EXPECT_EQ(readReplayLine(in, line), LineRead::End);
}

} // namespace
