/*
 * Checks what happens to scores, counters and bomb counts at the ends of the 32-bit range and
 * beyond the limits of the game. The first test covers the limiting functions alone. The others
 * send extreme values through a save and a load, then resume a Game on the loaded records. Two
 * rules are kept apart: stored bytes stay as they were read, while the game limits its own copy
 * and stops adding at the top. The Game is given pointers to the records and the store, so its
 * play shows up in the same objects the test reads.
 */
#include "rules/records/RecordLimits.h"

#include "rules/MemoryRecordStore.h"
#include "rules/PendingTileManager.h"
#include "rules/game/Game.h"
#include "rules/records/PlayerRecords.h"

#include <climits>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using rules::GameRecords;
using rules::kMaxScore;

TEST(RecordLimitsTest, SumsSaturateAndStoredValuesClamp) {
    EXPECT_EQ(rules::addScore(100, 60), 160);
    // The sum would pass the top by 55 and has to stop at the top.
    EXPECT_EQ(rules::addScore(kMaxScore - 5, 60), kMaxScore);
    EXPECT_EQ(rules::addScore(INT_MAX, INT_MAX), kMaxScore);
    // A score also has a lower limit: INT_MIN + 10 is still negative, so the result is 0.
    EXPECT_EQ(rules::addScore(INT_MIN, 10), 0);
    // Plain int addition would overflow here, which is undefined behaviour in C++, so the limit
    // has to act before the result is formed.
    EXPECT_EQ(rules::addToCounter(INT_MAX, 1), INT_MAX);
    // Unlike a score, a counter has no lower limit: a negative one moves up by the amount added
    // and is not raised to 0.
    EXPECT_EQ(rules::addToCounter(INT_MIN, 1), INT_MIN + 1) << "a stored counter counts on";
    EXPECT_EQ(rules::addToCounter(-1, 1), 0);
    EXPECT_EQ(rules::addToCounter(41, 1), 42);
    EXPECT_EQ(rules::clampBombCount(INT_MIN), 0);
    // Bomb counts are held within 0 to 9, and the quiet move counter has 4 as its upper end.
    EXPECT_EQ(rules::clampBombCount(INT_MAX), 9);
    EXPECT_EQ(rules::clampQuietMoveCount(INT_MAX), 4);
    EXPECT_EQ(rules::clampQuietMoveCount(3), 3);
}

// One row: store puts an extreme value into default records, and resumed asks the game in the
// given mode what it made of it. Rows whose extreme value alone would not make a record hold a
// game set a cell as well.
struct Extreme {
    const char* name;
    std::function<void(GameRecords&)> store;
    // The running game's own copy of the value, in range, when the mode is resumed.
    rules::GameMode mode;
    std::function<bool(const rules::Game&)> resumed;
};

// Records whose values no game of ours wrote, the largest a 32-bit field holds among them:
// loading leaves every record as stored, and a save that play did not change (here, one
// made while the other mode is played) writes back the very bytes read. Only the running
// game's own copy is brought into range.
TEST(RecordLimitsTest, LoadingKeepsEveryStoredValueAndAGameUsesItInRange) {
    using rules::GameMode;
    const std::vector<Extreme> cases{
        {"classic score at INT_MAX",
         [](GameRecords& r) {
             r.playerMatrixData.setScore(INT_MAX);
             r.playerMatrixData.setCell(0, 2);
         },
         GameMode::Classic, [](const rules::Game& g) { return g.score() == INT_MAX; }},
        {"negative bomb score",
         [](GameRecords& r) {
             r.playerBombMatrixData.setScore(INT_MIN);
             r.playerBombMatrixData.setBlockCell(0, 2);
         },
         GameMode::Bomb, [](const rules::Game& g) { return g.score() == 0; }},
        {"bomb count INT_MIN",
         [](GameRecords& r) {
             r.playerBombMatrixData.setBombCell(5, INT_MIN);
             r.playerBombMatrixData.setScore(10);
         },
         GameMode::Bomb, [](const rules::Game& g) { return g.board().cell(5).bombCount == 0; }},
        {"bomb count INT_MAX",
         [](GameRecords& r) { r.playerBombMatrixData.setBombCell(7, INT_MAX); }, GameMode::Bomb,
         [](const rules::Game& g) { return g.board().cell(7).bombCount == 9; }},
        {"quiet counter INT_MAX",
         [](GameRecords& r) {
             r.playerBombMatrixData.setQuietMoveCount(INT_MAX);
             r.playerBombMatrixData.setBlockCell(3, 1);
         },
         GameMode::Bomb, [](const rules::Game& g) { return g.quietMoveCount() == 4; }},
        {"best scores of 2,000,000,000 and INT_MAX",
         [](GameRecords& r) {
             // Best scores and the play counter are not part of the running game, so these rows
             // expect its score to be 0 and rely on the byte comparison for the rest.
             r.playerData.setMaxScore(2'000'000'000);
             r.playerData.setBombMaxScore(INT_MAX);
             r.playerMatrixData.setCell(9, 1);
         },
         GameMode::Classic, [](const rules::Game& g) { return g.score() == 0; }},
        {"negative best score and play counter",
         [](GameRecords& r) {
             r.playerData.setBombMaxScore(-5);
             r.playerData.setGameTimes(INT_MIN);
             r.playerBombMatrixData.setBlockCell(9, 1);
         },
         GameMode::Bomb, [](const rules::Game& g) { return g.score() == 0; }},
    };
    PendingTileManager catalogue;
    catalogue.build();
    for (const Extreme& extreme : cases) {
        SCOPED_TRACE(extreme.name);
        MemoryRecordStore store;
        GameRecords written;
        extreme.store(written);
        written.saveData(store);
        // A copy, not a reference: the second save below writes into the same store and would
        // otherwise be compared with itself.
        const auto stored = store.blobs;

        GameRecords read;
        read.loadData(store);
        const auto same = [](auto a, auto b) {
            // Giving both end iterators makes std::equal compare the lengths too, without reading
            // past the shorter range.
            return std::equal(a.begin(), a.end(), b.begin(), b.end());
        };
        EXPECT_TRUE(same(read.playerData.bytes(), written.playerData.bytes()));
        EXPECT_TRUE(same(read.playerMatrixData.bytes(), written.playerMatrixData.bytes()));
        EXPECT_TRUE(same(read.playerBombMatrixData.bytes(), written.playerBombMatrixData.bytes()));
        read.saveData(store);
        // Compares every key and byte in the store, so a limit applied while loading or saving
        // would be seen here.
        EXPECT_EQ(store.blobs, stored) << "a save after the load writes back what it read";

        // The callable that always returns 0 stands in for random draws, which keeps each run the
        // same.
        rules::Game game(extreme.mode, catalogue, [] { return 0; }, {&read, &store});
        // Stops here on failure, because the check that follows means nothing for a game that was
        // not resumed.
        ASSERT_TRUE(game.resume());
        EXPECT_TRUE(extreme.resumed(game));
    }
}

TEST(RecordLimitsTest, CountersAndScoresStopAtTheTopInsteadOfWrapping) {
    MemoryRecordStore store;
    GameRecords records;
    records.playerData.setGameTimes(INT_MAX - 1);
    records.addGameTimes(store, 5);
    // INT_MAX - 1 plus 5 would pass the top by 4.
    EXPECT_EQ(records.playerData.gameTimes(), INT_MAX);

    // A saved game one drop from the top: every further gain stops at kMaxScore, the game
    // goes on and saves it.
    PendingTileManager catalogue;
    catalogue.build();
    for (rules::GameMode mode : {rules::GameMode::Classic, rules::GameMode::Bomb}) {
        GameRecords saved;
        saved.playerMatrixData.setScore(INT_MAX);
        saved.playerMatrixData.setCell(0, 1);
        // Three below INT_MAX, so the bomb score still has to climb during the drop, while the
        // classic score starts at INT_MAX itself.
        saved.playerBombMatrixData.setScore(INT_MAX - 3);
        saved.playerBombMatrixData.setBlockCell(0, 1);
        saved.playerBombMatrixData.setQuietMoveCount(INT_MAX);
        saved.saveData(store);
        GameRecords loaded;
        loaded.loadData(store);
        rules::Game game(mode, catalogue, [] { return 0; }, {&loaded, &store});
        ASSERT_TRUE(game.resume());
        EXPECT_EQ(game.score(), mode == rules::GameMode::Bomb ? INT_MAX - 3 : INT_MAX)
            << "resumed as stored";
        bool placed = false;
        for (int row = 0; row < 8 && !placed; ++row) {
            for (int col = 0; col < 8 && !placed; ++col) {
                // Tries the piece in slot 0 at each position, row by row. Both loop conditions
                // test placed, so the search ends after the first successful drop and exactly one
                // piece is played.
                placed = game.drop(0, row, col).placed;
            }
        }
        ASSERT_TRUE(placed);
        EXPECT_EQ(game.score(), kMaxScore);
        // The test calls no save after the drop, so this score can only have been put into the
        // loaded record by the game.
        const int stored = mode == rules::GameMode::Bomb ? loaded.playerBombMatrixData.score()
                                                         : loaded.playerMatrixData.score();
        EXPECT_EQ(stored, kMaxScore) << "and the score is still saved";
    }
}

} // namespace
