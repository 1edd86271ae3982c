/*
 * Plays short scripted games through Game and checks when each event comes and what reaches the
 * record store. Typically a test writes a saved game into records_, resumes it, drops pieces and
 * advances the clock, while the fixture notes each event with its time. The fixture owns the
 * records and the store, and the game works on them through a RecordLink, so results can be read
 * straight from them. Flush counts and the store's log show how many commits were made.
 */
#include "rules/game/Game.h"

#include "rules/CyclingDraw.h"
#include "rules/MemoryRecordStore.h"
#include "rules/PendingTileManager.h"
#include "rules/ScriptedDraw.h"
#include "rules/records/PlayerRecords.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using rules::DropResult;
using rules::Game;
using rules::GameEvent;
using rules::GameMode;

constexpr double kFrame = 1.0 / 60.0;

// No two free cells side by side in a row or a column, and no line full: a single block
// fits (on any '.') without clearing anything, a 2 x 2 square fits nowhere.
const char* const kChequer[8] = {"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#",
                                 "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#"};

struct Timeline {
    // Seconds after the start of the run at which each kind of event came.
    std::vector<std::pair<GameEvent::Kind, double>> events;
    int count(GameEvent::Kind kind) const {
        int n = 0;
        for (const auto& e : events) {
            n += e.first == kind ? 1 : 0;
        }
        return n;
    }
    // Gives -1 when no such event came, which is far from the expected times, so a missing event
    // fails its EXPECT_NEAR.
    double first(GameEvent::Kind kind) const {
        for (const auto& e : events) {
            if (e.first == kind) {
                return e.second;
            }
        }
        return -1.0;
    }
};

class GameTimelineTest : public testing::Test {
protected:
    GameTimelineTest() { catalogue_.build(); }

    // A saved classic game on the chequer board: the left and middle pieces are single
    // blocks, the right one a 2 x 2 square.
    void saveChequerGame(int score) {
        // Cell i is row i / 8, column i % 8: cell 9 is (1, 1), a '#', and gets colour 1; cell 8 is
        // (1, 0) and gets -1, empty.
        for (int i = 0; i < 64; ++i) {
            records_.playerMatrixData.setCell(i, kChequer[i / 8][i % 8] == '#' ? 1 : -1);
        }
        records_.playerMatrixData.setScore(score);
        // The first argument is the slot, the other two name the shape. Once both single blocks
        // are used, only squares are left, and they fit nowhere on this board.
        records_.playerMatrixData.setPiece(0, 0, 0);
        records_.playerMatrixData.setPiece(1, 0, 0);
        records_.playerMatrixData.setPiece(2, 6, 0);
    }

    // The game gets the addresses of records_ and store_, so it must not outlive the fixture. The
    // caller fills the record of the chosen mode first. EXPECT is used because ASSERT macros need
    // a function that returns void.
    std::unique_ptr<Game> resumed(GameMode mode = GameMode::Classic) {
        auto game = std::make_unique<Game>(mode, catalogue_, ScriptedDraw({0}, true),
                                           rules::RecordLink{&records_, &store_});
        EXPECT_TRUE(game->resume());
        return game;
    }

    DropResult drop(Game& game, int slot, int row, int col) {
        DropResult result = game.drop(slot, row, col);
        EXPECT_TRUE(game.board().isConsistent());
        return result;
    }

    // Runs frames of 1/60 s for `seconds`, noting every event with its time.
    void run(Game& game, double seconds) {
        // The 0.5 rounds to the nearest frame: 1.3 * 60 may come out a hair under 78, and a plain
        // cast would then lose one.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int f = 0; f < frames; ++f) {
            // The clock moves before the game does, so an event carries the end of its frame: one
            // due after 0.4 s is noted at the 24th.
            now_ += kFrame;
            for (const GameEvent& event : game.advance(kFrame)) {
                seen_.events.emplace_back(event.kind, now_);
            }
        }
    }

    // Must stay above catalogue_: members are initialised in the order of their declaration, and
    // catalogue_ is built from deals_.
    CyclingDraw deals_ = squareDeals();
    PendingTileManager catalogue_{deals_};
    rules::GameRecords records_;
    MemoryRecordStore store_;
    Timeline seen_;
    // Runs on over successive calls of run(); clearing seen_ does not set it back to 0.
    double now_ = 0.0;
};

// Walks the whole ending of a lost game. The test comes 0.4 s after the drop, the game over 1.0 s
// after the test, the ad 2.1 s later and the overlay 0.4 s after that: 0.4, 1.4, 3.5 and 3.9.
TEST_F(GameTimelineTest, AQuietDropThatLeavesNoFitEndsOnTheGameOverTimeline) {
    saveChequerGame(100);
    auto game = resumed();
    ASSERT_FALSE(game->checkGameOver()->isGameOver);
    const int flushesBefore = store_.flushes;

    // The remaining pieces move left and a dealt square joins them, so slot 0 holds the other
    // single block for the next drop. Neither drop completes a line: row 0 goes from four blocks
    // to six.
    ASSERT_TRUE(drop(*game, 0, 0, 1).placed);
    ASSERT_TRUE(drop(*game, 0, 0, 3).placed) << "the middle single block moved to the left";
    EXPECT_EQ(store_.flushes, flushesBefore + 2) << "each drop saved once";
    EXPECT_TRUE(records_.validMatrixData());
    run(*game, 5.0);

    // The second drop came before the first drop's test: both tests see three squares.
    EXPECT_EQ(seen_.count(GameEvent::Kind::Tested), 1) << "a later test leaves a lost game alone";
    EXPECT_NEAR(seen_.first(GameEvent::Kind::Tested), 0.4, 1e-6);
    EXPECT_EQ(seen_.count(GameEvent::Kind::GameOver), 1);
    EXPECT_NEAR(seen_.first(GameEvent::Kind::GameOver), 1.4, 1e-6);
    EXPECT_NEAR(seen_.first(GameEvent::Kind::ShowFullAd), 3.5, 1e-6);
    EXPECT_NEAR(seen_.first(GameEvent::Kind::OpenOverlay), 3.9, 1e-6);
    EXPECT_TRUE(game->hasEnded());

    // The game over is one commit: the record emptied and the best raised, flushed once.
    EXPECT_EQ(store_.flushes, flushesBefore + 3);
    EXPECT_FALSE(records_.validMatrixData());
    EXPECT_EQ(records_.playerData.maxScore(), game->score());
    // The saved 100 plus 10 for each single block.
    EXPECT_EQ(game->score(), 120);
    EXPECT_FALSE(drop(*game, 0, 0, 5).placed) << "nothing drops once the game is over";
}

TEST_F(GameTimelineTest, LongStepsCarryTheTimeOverFromOneTimerToTheNext) {
    // Each event comes on the first step at or after its own time (0.4 s, then 1.0 s, 2.1 s
    // and 0.4 s later), however long the steps are: a timer that falls due late hands the
    // time over to the one it schedules, and one long step plays the whole ending.
    struct Case {
        double step;
        double tested, gameOver, fullAd, overlay;
    };
    // With steps of 0.375 s the test is due at 0.4 and comes at 0.75, but the game over still
    // counts from 0.4: due at 1.4, it comes at 1.5. Counted from 0.75 it would come at 1.875. A
    // step of 10 s returns all four events from one advance() call.
    for (const Case c : {Case{1.0 / 60.0, 0.4, 1.4, 3.5, 3.9}, Case{0.375, 0.75, 1.5, 3.75, 4.125},
                         Case{10.0, 10.0, 10.0, 10.0, 10.0}}) {
        SCOPED_TRACE(c.step);
        records_ = {};
        seen_ = {};
        now_ = 0.0;
        saveChequerGame(100);
        auto game = resumed();
        ASSERT_TRUE(drop(*game, 0, 0, 1).placed);
        ASSERT_TRUE(drop(*game, 0, 0, 3).placed);
        // The tolerance keeps rounding in the sum of 600 frames from adding a step past 10 s.
        while (now_ < 10.0 - 1e-9) {
            now_ += c.step;
            for (const GameEvent& event : game->advance(c.step)) {
                seen_.events.emplace_back(event.kind, now_);
            }
        }
        ASSERT_EQ(seen_.events.size(), 4u);
        EXPECT_NEAR(seen_.first(GameEvent::Kind::Tested), c.tested, 1e-6);
        EXPECT_NEAR(seen_.first(GameEvent::Kind::GameOver), c.gameOver, 1e-6);
        EXPECT_NEAR(seen_.first(GameEvent::Kind::ShowFullAd), c.fullAd, 1e-6);
        EXPECT_NEAR(seen_.first(GameEvent::Kind::OpenOverlay), c.overlay, 1e-6);
        EXPECT_EQ(seen_.events.back().first, GameEvent::Kind::OpenOverlay) << "in their order";
    }
}

// Leaves the same lost position at two moments. At 0.2 s the test has not run, so the game does
// not count as lost yet and leave() flushes nothing: the best stays 45. At 1.3 s the game over is
// 0.1 s away, and leave() raises the best to 40 + 20 = 60 in one flush.
TEST_F(GameTimelineTest, LeavingDuringTheWaitKeepsTheSavedGameAndCountsTheScore) {
    for (const bool leaveBeforeTheTest : {false, true}) {
        SCOPED_TRACE(leaveBeforeTheTest ? "before the test" : "during the wait");
        records_ = {};
        saveChequerGame(40);
        records_.playerData.setMaxScore(45);
        auto game = resumed();
        ASSERT_TRUE(drop(*game, 0, 0, 1).placed);
        ASSERT_TRUE(drop(*game, 0, 0, 3).placed);
        run(*game, leaveBeforeTheTest ? 0.2 : 1.3);
        EXPECT_EQ(game->isEnding(), !leaveBeforeTheTest);
        const int flushes = store_.flushes;
        game->leave();
        EXPECT_EQ(store_.flushes, flushes + (leaveBeforeTheTest ? 0 : 1));
        EXPECT_EQ(records_.playerData.maxScore(), leaveBeforeTheTest ? 45 : 60);
        EXPECT_TRUE(records_.validMatrixData()) << "coming back resumes the game";

        seen_ = {};
        run(*game, 5.0);
        EXPECT_TRUE(seen_.events.empty()) << "a game that was left does nothing more";
        EXPECT_TRUE(records_.validMatrixData());
        EXPECT_FALSE(game->hasEnded());
    }
}

// At 1.0 s the game is locked, but its game over is not due until 1.4 s. So restart() has to raise
// the best to 60 itself and drop the waiting timer, which would otherwise end the new game 0.4 s
// in.
TEST_F(GameTimelineTest, ARestartForgetsEverythingTheOldGameScheduled) {
    saveChequerGame(40);
    auto game = resumed();
    ASSERT_TRUE(drop(*game, 0, 0, 1).placed);
    ASSERT_TRUE(drop(*game, 0, 0, 3).placed);
    run(*game, 1.0);
    ASSERT_TRUE(game->isGameOver());
    const int flushes = store_.flushes;
    game->restart();
    EXPECT_EQ(store_.flushes, flushes + 1) << "one commit";
    EXPECT_EQ(records_.playerData.maxScore(), 60) << "the lost game counts";
    EXPECT_FALSE(game->isGameOver());
    EXPECT_FALSE(game->hasPendingTimers());
    EXPECT_FALSE(records_.validMatrixData());
    seen_ = {};
    run(*game, 5.0);
    EXPECT_TRUE(seen_.events.empty());
    EXPECT_FALSE(game->isGameOver());
}

TEST_F(GameTimelineTest, TwoBombsGoingOffOnOneDropEndTheGameOnce) {
    auto& bomb = records_.playerBombMatrixData;
    for (int c = 0; c < 4; ++c) {
        bomb.setBlockCell(7 * 8 + c, 2);
    }
    // Cells are row * 8 + column, so this bomb is cell 60 and the next one 48. Both stand at 1,
    // and the drop at (0, 0) completes no line that could clear them first.
    bomb.setBombCell(7 * 8 + 4, 1);
    bomb.setBombCell(6 * 8 + 0, 1);
    bomb.setScore(50);
    for (int k = 0; k < 3; ++k) {
        bomb.setPiece(k, 0, 0);
    }
    auto game = resumed(GameMode::Bomb);
    ASSERT_FALSE(game->checkGameOver()->isGameOver);

    const DropResult result = drop(*game, 0, 0, 0);
    ASSERT_TRUE(result.placed);
    EXPECT_EQ(result.explosions, 2);
    EXPECT_TRUE(result.startsShake);
    // Listed by cell number, not in the order the bombs were set: 48 before 60.
    ASSERT_EQ(result.bombsCounted.size(), 2u);
    EXPECT_EQ(result.bombsCounted[0].cell, 6 * 8);
    EXPECT_EQ(result.bombsCounted[0].count, 0);
    EXPECT_EQ(result.bombsCounted[1].cell, 7 * 8 + 4);
    EXPECT_TRUE(game->isGameOver()) << "the explosion locks the game at once";
    EXPECT_EQ(records_.playerBombMatrixData.cellBombCount(7 * 8 + 4), 0) << "saved exploded";

    run(*game, 5.0);
    EXPECT_EQ(seen_.count(GameEvent::Kind::Tested), 0) << "the drop's own test does nothing";
    EXPECT_EQ(seen_.count(GameEvent::Kind::GameOver), 1);
    // Counted from the drop; an explosion skips the 1.0 s wait that follows a failed test.
    EXPECT_NEAR(seen_.first(GameEvent::Kind::GameOver), 0.4, 1e-6) << "after the shake";
    EXPECT_EQ(seen_.count(GameEvent::Kind::OpenOverlay), 1);
    EXPECT_FALSE(records_.validBombMatrixData());
    EXPECT_EQ(records_.playerData.bombMaxScore(), 60);
    EXPECT_EQ(records_.playerData.maxScore(), 0);
}

// A lost game restarted or left before its game over raises the best and takes its place on
// the desktop's leaderboard in that same commit; a left one keeps its saved game, whose game
// over on the next visit takes no second place, whichever side of either commit a crash
// falls on.
class LostGameLeaderboardTest : public GameTimelineTest {
protected:
    // Differs from resumed() in two more fields of the link: the desktop flag and the function
    // that gives the day. A fixed day lets tests compare whole entries.
    std::unique_ptr<Game> desktopGame() {
        auto game = std::make_unique<Game>(
            GameMode::Classic, catalogue_, ScriptedDraw({0}, true),
            rules::RecordLink{&records_, &store_, true, [] { return 20261225; }});
        EXPECT_TRUE(game->resume());
        return game;
    }

    // A game of 100 on the chequer board, lost by two drops (120) and waiting for its game
    // over.
    std::unique_ptr<Game> lostGame() {
        records_ = {};
        store_ = {};
        records_.playerData.setMaxScore(110);
        saveChequerGame(100);
        records_.saveData(store_);
        auto game = desktopGame();
        EXPECT_TRUE(drop(*game, 0, 0, 1).placed);
        EXPECT_TRUE(drop(*game, 0, 0, 3).placed);
        // Falls between the test at 0.4 s and the game over at 1.4 s, so the caller gets the game
        // in mid-wait.
        run(*game, 0.5);
        EXPECT_TRUE(game->isEnding());
        EXPECT_FALSE(game->hasEnded());
        store_.events.clear();
        return game;
    }

    // A new launch on what the store holds.
    void relaunch(const std::map<std::string, std::vector<std::uint8_t>>& blobs) {
        // The store is emptied before blobs is copied into it, so the argument must be a separate
        // map, not store_.blobs itself.
        store_ = {};
        store_.blobs = blobs;
        records_ = {};
        records_.loadData(store_);
        records_.leaderboard.load(store_);
    }

    // Reads the table from the store, not from records_, to show what was really written. Working
    // on a copy leaves the log of store_ as it is.
    std::vector<rules::LeaderboardEntry> classicTable() const {
        rules::Leaderboard stored;
        MemoryRecordStore copy = store_;
        stored.load(copy);
        return stored.entries(GameMode::Classic);
    }

    // The log of one whole commit in order: the table first, the single flush last, and the bomb
    // record too although the game is classic.
    const std::vector<std::string> kCommit = {"write leaderboard 188", "write data 16",
                                              "write matrixdata 284", "write bombmatrixdata 800",
                                              "flush"};
    const rules::LeaderboardEntry kPlace{120, 20261225};
};

TEST_F(LostGameLeaderboardTest, ARestartBeforeTheGameOverTakesItsPlaceInTheCommitThatEndsIt) {
    auto game = lostGame();
    game->restart();
    EXPECT_EQ(store_.events, kCommit);
    EXPECT_EQ(classicTable(), std::vector<rules::LeaderboardEntry>{kPlace});
    EXPECT_EQ(records_.playerData.maxScore(), 120);
    EXPECT_EQ(records_.leaderboard.counted(GameMode::Classic), std::nullopt)
        << "its saved game is gone with it";
    EXPECT_FALSE(records_.validMatrixData() && records_.playerMatrixData.score() == 120);
}

// A left game takes its place at once but stays saved, so its game over can still come on a later
// visit. The leaderboard's counted entry ties the two together: it tells that game over that the
// place is already taken. The states stored before and after the leave must therefore end in the
// same table.
TEST_F(LostGameLeaderboardTest, ALeftGameTakesItsPlaceOnceWhereverACrashFalls) {
    auto game = lostGame();
    const auto beforeLeave = store_.blobs;
    game->leave();
    EXPECT_EQ(store_.events, kCommit) << "the best and the place in one commit";
    EXPECT_EQ(classicTable(), std::vector<rules::LeaderboardEntry>{kPlace});
    EXPECT_EQ(records_.playerData.maxScore(), 120);
    EXPECT_TRUE(records_.validMatrixData()) << "the saved game stays for its game over";
    const auto afterLeave = store_.blobs;

    // From the first state the game over adds the place itself; from the second it finds the entry
    // leave() added. Either way the rank is 0 and the counted entry is cleared along with the
    // saved game.
    for (const auto* blobs : {&beforeLeave, &afterLeave}) {
        SCOPED_TRACE(blobs == &beforeLeave ? "a crash before the leave's commit"
                                           : "a launch after it");
        relaunch(*blobs);
        auto again = desktopGame();
        ASSERT_TRUE(again->checkGameOver()->isGameOver) << "it is lost again at once";
        run(*again, 1.5);
        ASSERT_TRUE(again->hasEnded());
        EXPECT_EQ(classicTable(), std::vector<rules::LeaderboardEntry>{kPlace})
            << "one place, the one it took first";
        EXPECT_EQ(again->leaderboardRank(), std::optional<std::size_t>(0)) << "it shines";
        EXPECT_EQ(records_.playerData.maxScore(), 120);
        EXPECT_FALSE(records_.validMatrixData());
        EXPECT_EQ(records_.leaderboard.counted(GameMode::Classic), std::nullopt);
    }

    // Left twice before its game over (the second visit too), then ended: still one place.
    relaunch(afterLeave);
    desktopGame()->leave();
    auto third = desktopGame();
    third->checkGameOver();
    third->restart();
    EXPECT_EQ(classicTable(), std::vector<rules::LeaderboardEntry>{kPlace});
}

// Two games can give equal entries, the same score on the same day, so the counted entry alone
// cannot tell them apart. Play does: the returning game in the test above was tested again without
// a drop, while this one gets two, so its 120 takes a second place.
TEST_F(LostGameLeaderboardTest, AnotherGameOfTheSameScoreAfterACountedOneTakesAPlaceOfItsOwn) {
    auto game = lostGame();
    game->leave();
    // The saved game is lost another way (cleared from outside), and a new game is played.
    const auto mark = records_.leaderboard.counted(GameMode::Classic);
    ASSERT_TRUE(mark);
    records_.playerMatrixData.reset();
    saveChequerGame(100);
    auto next = desktopGame();
    ASSERT_TRUE(drop(*next, 0, 0, 1).placed);
    ASSERT_TRUE(drop(*next, 0, 0, 3).placed);
    run(*next, 1.5);
    ASSERT_TRUE(next->hasEnded());
    EXPECT_EQ(classicTable(), (std::vector<rules::LeaderboardEntry>{kPlace, kPlace}))
        << "this one was played: it is not the counted one";
}

// A quiet drop is tested after 0.4 s; one that clears a line is tested only after 0.8 s.
TEST_F(GameTimelineTest, AClearingDropIsTestedAfterTheClearDelay) {
    saveChequerGame(0);
    // Row 0 short of one block at (0, 7).
    for (int c = 0; c < 7; ++c) {
        records_.playerMatrixData.setCell(c, 3);
    }
    records_.playerMatrixData.setCell(7, -1);
    auto game = resumed();
    const DropResult result = drop(*game, 0, 0, 7);
    ASSERT_TRUE(result.placed);
    EXPECT_EQ(result.linesCleared, 1);
    EXPECT_EQ(result.clearedCells.size(), 8u);
    // 10 for the block and 100 for the line.
    EXPECT_EQ(result.gain, 110);
    EXPECT_EQ(result.filledCells, std::vector<int>{7});
    run(*game, 1.0);
    EXPECT_NEAR(seen_.first(GameEvent::Kind::Tested), 0.8, 1e-6);
}

TEST_F(GameTimelineTest, WithoutARecordLinkNothingIsSaved) {
    Game game(GameMode::Classic, catalogue_);
    game.restart();
    ASSERT_EQ(game.pieces().size(), 3u);
    const DropResult result = drop(game, 0, 3, 3);
    ASSERT_TRUE(result.placed);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(store_.flushes, 0);
    EXPECT_FALSE(game.hasSavedGame());
}

} // namespace

// Plays one lost game with the link's desktop flag off, then on. The best rises in both, but a
// table and a rank come only with the flag on.
TEST_F(GameTimelineTest, OnTheDesktopTheGameOverPutsTheGameInTheLeaderboardInItsOneCommit) {
    for (const bool desktop : {false, true}) {
        SCOPED_TRACE(desktop ? "desktop" : "phone");
        records_ = {};
        store_ = {};
        records_.playerData.setMaxScore(110);
        saveChequerGame(100);
        auto game = std::make_unique<Game>(
            GameMode::Classic, catalogue_, ScriptedDraw({0}, true),
            rules::RecordLink{&records_, &store_, desktop, [] { return 20261225; }});
        ASSERT_TRUE(game->resume());
        ASSERT_TRUE(drop(*game, 0, 0, 1).placed);
        ASSERT_TRUE(drop(*game, 0, 0, 3).placed);
        run(*game, 1.3);
        ASSERT_TRUE(game->isEnding());
        EXPECT_EQ(game->endCause(), Game::EndCause::NoRoom);
        // Cleared at 1.3 s, just before the game over at 1.4 s, so the log then holds that commit
        // alone.
        store_.events.clear();
        run(*game, 0.2);
        ASSERT_TRUE(game->hasEnded());
        EXPECT_TRUE(game->newBest()) << "120 beat 110";
        if (!desktop) {
            EXPECT_EQ(store_.blobs.count("leaderboard"), 0u) << "the phone keeps no table";
            EXPECT_FALSE(game->leaderboardRank());
            continue;
        }
        // The table, the emptied record and the new best go to the store before one flush.
        const std::vector<std::string> commit = {"write leaderboard 188", "write data 16",
                                                 "write matrixdata 284", "write bombmatrixdata 800",
                                                 "flush"};
        EXPECT_EQ(store_.events, commit);
        EXPECT_EQ(game->leaderboardRank(), std::optional<std::size_t>(0));
        rules::Leaderboard stored;
        stored.load(store_);
        ASSERT_EQ(stored.entries(GameMode::Classic).size(), 1u);
        EXPECT_EQ(stored.entries(GameMode::Classic)[0], (rules::LeaderboardEntry{120, 20261225}));

        // Leaving afterwards, or a new launch reading the records, counts it no second time.
        game->leave();
        // Loads into new records, so the single entry and the emptied saved game are shown to come
        // from the store and not from memory.
        rules::GameRecords relaunched;
        relaunched.loadData(store_);
        relaunched.leaderboard.load(store_);
        EXPECT_EQ(relaunched.leaderboard.entries(GameMode::Classic).size(), 1u);
        EXPECT_FALSE(relaunched.validMatrixData()) << "no saved game left to end again";
    }
}
