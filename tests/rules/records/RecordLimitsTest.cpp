#include "rules/records/RecordLimits.h"

#include "rules/MemoryRecordStore.h"
#include "rules/PendingTileManager.h"
#include "rules/game/Game.h"
#include "rules/records/PlayerRecords.h"

#include <climits>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using rules::GameRecords;
using rules::kMaxScore;

TEST(RecordLimitsTest, SumsSaturateAndStoredValuesClamp) {
    EXPECT_EQ(rules::addScore(100, 60), 160);
    EXPECT_EQ(rules::addScore(kMaxScore - 5, 60), kMaxScore);
    EXPECT_EQ(rules::addScore(INT_MAX, INT_MAX), kMaxScore);
    EXPECT_EQ(rules::addScore(INT_MIN, 10), 0);
    EXPECT_EQ(rules::addToCounter(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(rules::addToCounter(INT_MIN, 1), 0);
    EXPECT_EQ(rules::addToCounter(41, 1), 42);
    EXPECT_EQ(rules::clampBombCount(INT_MIN), 0);
    EXPECT_EQ(rules::clampBombCount(INT_MAX), 9);
    EXPECT_EQ(rules::clampQuietMoveCount(INT_MAX), 4);
    EXPECT_EQ(rules::clampQuietMoveCount(3), 3);
}

struct Extreme {
    const char* name;
    std::function<void(GameRecords&)> store;
    std::function<bool(const GameRecords&)> loaded;
};

// Records whose values no game of ours wrote: each is loaded into its range.
TEST(RecordLimitsTest, LoadingClampsEveryValueIntoItsRange) {
    const std::vector<Extreme> cases{
        {"classic score at INT_MAX", [](GameRecords& r) { r.playerMatrixData.setScore(INT_MAX); },
         [](const GameRecords& r) { return r.playerMatrixData.score() == kMaxScore; }},
        {"negative bomb score", [](GameRecords& r) { r.playerBombMatrixData.setScore(INT_MIN); },
         [](const GameRecords& r) { return r.playerBombMatrixData.score() == 0; }},
        {"bomb count INT_MIN",
         [](GameRecords& r) {
             r.playerBombMatrixData.setBombCell(5, INT_MIN);
             r.playerBombMatrixData.setScore(10);
         },
         [](const GameRecords& r) { return r.playerBombMatrixData.cellBombCount(5) == 0; }},
        {"bomb count INT_MAX",
         [](GameRecords& r) { r.playerBombMatrixData.setBombCell(7, INT_MAX); },
         [](const GameRecords& r) { return r.playerBombMatrixData.cellBombCount(7) == 9; }},
        {"quiet counter INT_MAX",
         [](GameRecords& r) { r.playerBombMatrixData.setQuietMoveCount(INT_MAX); },
         [](const GameRecords& r) { return r.playerBombMatrixData.quietMoveCount() == 4; }},
        {"best scores out of range",
         [](GameRecords& r) {
             r.playerData.setMaxScore(INT_MAX);
             r.playerData.setBombMaxScore(-5);
         },
         [](const GameRecords& r) {
             return r.playerData.maxScore() == kMaxScore && r.playerData.bombMaxScore() == 0;
         }},
        {"negative play counter", [](GameRecords& r) { r.playerData.setGameTimes(INT_MIN); },
         [](const GameRecords& r) { return r.playerData.gameTimes() == 0; }},
    };
    for (const Extreme& extreme : cases) {
        SCOPED_TRACE(extreme.name);
        MemoryRecordStore store;
        GameRecords written;
        extreme.store(written);
        written.saveData(store);
        GameRecords read;
        read.loadData(store);
        EXPECT_TRUE(extreme.loaded(read));
    }
}

TEST(RecordLimitsTest, CountersAndScoresStopAtTheTopInsteadOfWrapping) {
    MemoryRecordStore store;
    GameRecords records;
    records.playerData.setGameTimes(INT_MAX - 1);
    records.addGameTimes(store, 5);
    EXPECT_EQ(records.playerData.gameTimes(), INT_MAX);

    // A saved game one drop from the top: every further gain stops at kMaxScore, the game
    // goes on and saves it.
    PendingTileManager catalogue;
    catalogue.build();
    for (rules::GameMode mode : {rules::GameMode::Classic, rules::GameMode::Bomb}) {
        GameRecords saved;
        saved.playerMatrixData.setScore(INT_MAX);
        saved.playerMatrixData.setCell(0, 1);
        saved.playerBombMatrixData.setScore(INT_MAX - 3);
        saved.playerBombMatrixData.setBlockCell(0, 1);
        saved.playerBombMatrixData.setQuietMoveCount(INT_MAX);
        saved.saveData(store);
        GameRecords loaded;
        loaded.loadData(store);
        rules::Game game(mode, catalogue, [] { return 0; }, {&loaded, &store});
        ASSERT_TRUE(game.resume());
        EXPECT_EQ(game.score(), kMaxScore);
        bool placed = false;
        for (int row = 0; row < 8 && !placed; ++row) {
            for (int col = 0; col < 8 && !placed; ++col) {
                placed = game.drop(0, row, col).placed;
            }
        }
        ASSERT_TRUE(placed);
        EXPECT_EQ(game.score(), kMaxScore);
        const int stored = mode == rules::GameMode::Bomb ? loaded.playerBombMatrixData.score()
                                                         : loaded.playerMatrixData.score();
        EXPECT_EQ(stored, kMaxScore) << "and the score is still saved";
    }
}

} // namespace
