#include "rules/BombRules.h"

#include "RecordingBoard.h"
#include "ScriptedDraw.h"
#include "rules/Board.h"
#include "rules/GameOver.h"
#include "rules/PendingTileManager.h"
#include "rules/game/Game.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using rules::Board;
using rules::BoardCell;
using rules::Game;
using rules::GameMode;
using rules::PlainBoard;

int index(int row, int col) {
    return row * Board::kSize + col;
}

TEST(BombRulesTest, CountdownVisitsBombsRowByRowAndGoesOnAfterAnExplosion) {
    RecordingBoard rec;
    Board& board = rec.board();
    fillCell(board.cell(0, 5), 1);
    placeBomb(board.cell(0, 5), 1);
    fillCell(board.cell(2, 3), 2);
    placeBomb(board.cell(2, 3), 4);
    fillCell(board.cell(4, 4), 3);
    placeBomb(board.cell(4, 4), 3);
    fillCell(board.cell(7, 7), 4);
    placeBomb(board.cell(7, 7), -1); // already past zero: explodes again
    fillCell(board.cell(1, 1), 5);   // an ordinary block is not counted
    board.cell(3, 3).isBomb = true;  // a bomb flag on an empty cell is not counted either
    board.cell(3, 3).bombCount = 5;
    rec.log.clear();

    std::vector<int> exploded;
    const int explosions = rules::notifyBomb(board, [&](BoardCell& cell) {
        exploded.push_back(index(cell.row, cell.col));
        rec.log.push_back("explode");
    });

    EXPECT_EQ(explosions, 2);
    EXPECT_EQ(exploded, (std::vector<int>{5, 63}));
    EXPECT_EQ(rec.log, (std::vector<std::string>{"count 5 0", "explode", "count 19 3", "count 36 2",
                                                 "count 63 -2", "explode"}));
    EXPECT_EQ(board.cell(3, 3).bombCount, 5);
    EXPECT_FALSE(board.cell(1, 1).isBomb);
}

TEST(BombRulesTest, EachQuietPlacementShowsTheNewCountAndANewBombStartsCountingOnTheNextOne) {
    RecordingBoard rec;
    Board& board = rec.board();
    fillCell(board.cell(3, 3), 0);
    fillCell(board.cell(5, 5), 0);
    rec.log.clear();
    ScriptedDraw draw({0, 1});
    int quiet = 4;
    int explosions = 0;
    for (int step = 0; step < 10; ++step) {
        explosions += rules::quietPlacementBombStep(board, quiet, draw, {});
    }
    // Armed on the 1st step (the 5th quiet placement), a second bomb on the 6th, the first
    // bomb explodes on the 10th: the ninth quiet placement after the one that armed it.
    const std::vector<std::string> expected = {
        "arm 27",     "count 27 8", "count 27 7", "count 27 6", "count 27 5",
        "count 27 4", "arm 45",     "count 27 3", "count 45 8", "count 27 2",
        "count 45 7", "count 27 1", "count 45 6", "count 27 0", "count 45 5",
    };
    EXPECT_EQ(rec.log, expected);
    EXPECT_EQ(explosions, 1);
    EXPECT_EQ(quiet, 4);
    EXPECT_EQ(draw.used(), 2u);
}

struct ArmingCase {
    int draw;
    int armed; // board index
};

TEST(BombRulesTest, ArmingDrawsAmongFilledCellsInRowMajorOrderBombsIncluded) {
    const ArmingCase cases[] = {{0, 3}, {1, 10}, {2, 40}, {4, 10}, {5, 40}};
    for (const ArmingCase& c : cases) {
        SCOPED_TRACE(c.draw);
        RecordingBoard rec;
        Board& board = rec.board();
        fillCell(board.cell(40), 2);
        fillCell(board.cell(3), 6);
        fillCell(board.cell(10), 1);
        placeBomb(board.cell(10), 4); // a bomb is a candidate and restarts at 9 when drawn
        board.cell(20).isTips = true; // a preview mark is not
        rec.log.clear();
        ScriptedDraw draw({c.draw});
        int quiet = 5;

        BoardCell* armed = rules::randBomb(board, quiet, draw);

        ASSERT_EQ(armed, &board.cell(c.armed));
        EXPECT_EQ(rec.log, (std::vector<std::string>{"arm " + std::to_string(c.armed)}));
        EXPECT_TRUE(armed->isBomb);
        EXPECT_EQ(armed->bombCount, 9);
        EXPECT_TRUE(armed->isFilled);
        EXPECT_EQ(quiet, 0);
        EXPECT_EQ(draw.used(), 1u);
    }
}

TEST(BombRulesTest, ArmingWithoutAFilledCellSetsTheCounterTo4AndTheNextQuietPlacementRetries) {
    PlainBoard plain;
    Board& board = plain.board();
    board.cell(12).isTips = true;
    ScriptedDraw draw({6});
    int quiet = 5;
    EXPECT_EQ(rules::randBomb(board, quiet, draw), nullptr);
    EXPECT_EQ(quiet, 4);
    EXPECT_EQ(draw.used(), 0u);

    EXPECT_EQ(rules::quietPlacementBombStep(board, quiet, draw, {}), 0);
    EXPECT_EQ(quiet, 4);
    EXPECT_EQ(draw.used(), 0u);

    fillCell(board.cell(50), 3);
    EXPECT_EQ(rules::quietPlacementBombStep(board, quiet, draw, {}), 0);
    EXPECT_EQ(quiet, 0);
    EXPECT_EQ(draw.used(), 1u);
    EXPECT_TRUE(board.cell(50).isBomb);
    EXPECT_EQ(board.cell(50).bombCount, 9);
}

// A bomb game in which every piece is the single block (every dealer draw is 0) and the
// bombs fall where the scripted draws say.
class SingleBlockBombGame : public ::testing::Test {
protected:
    void start(std::vector<int> bombDraws) {
        bombDraw_ = ScriptedDraw(std::move(bombDraws));
        game_ = std::make_unique<Game>(GameMode::Bomb, catalogue_, bombDraw_);
        catalogue_.build();
        game_->restart();
    }

    // Drops the left piece; the test fails unless it lands.
    rules::DropResult dropAt(int row, int col) {
        rules::DropResult outcome = game_->dropAndTest(0, row, col);
        EXPECT_TRUE(outcome.placed) << "drop at " << row << "," << col;
        return outcome;
    }

    const BoardCell& cell(int row, int col) { return game_->board().cell(row, col); }

    ScriptedDraw dealDraw_{{0}, true};
    PendingTileManager catalogue_{dealDraw_};
    ScriptedDraw bombDraw_{std::vector<int>{}};
    std::unique_ptr<Game> game_;
};

TEST_F(SingleBlockBombGame, WithoutClearsTheFirstBombComesOn5WarnsOn11AndExplodesOn14) {
    start({4, 0});
    for (int k = 1; k <= 14; ++k) {
        SCOPED_TRACE("placement " + std::to_string(k));
        const int row = (k - 1) / 7;
        const int col = (k - 1) % 7; // column 7 stays free: no line is ever completed
        const rules::DropResult outcome = dropAt(row, col);
        EXPECT_EQ(outcome.linesCleared, 0);
        EXPECT_EQ(outcome.explosions, k == 14 ? 1 : 0);
        EXPECT_EQ(game_->isGameOver(), k == 14);
        EXPECT_EQ(game_->quietMoveCount(), k < 5 ? k : (k < 10 ? k - 5 : k - 10));
        EXPECT_EQ(bombDraw_.used(), k < 5 ? 0u : (k < 10 ? 1u : 2u));
        // The first bomb: the 5th filled cell at the 5th placement, cell (0, 4).
        EXPECT_EQ(cell(0, 4).isBomb, k >= 5);
        if (k >= 5) {
            EXPECT_EQ(cell(0, 4).bombCount, 9 - (k - 5));
        }
        // The second bomb: the first filled cell at the 10th placement, cell (0, 0).
        EXPECT_EQ(cell(0, 0).isBomb, k >= 10);
        if (k >= 10) {
            EXPECT_EQ(cell(0, 0).bombCount, 9 - (k - 10));
        }
    }
    EXPECT_EQ(cell(0, 4).bombCount, 0);
    EXPECT_EQ(game_->score(), 140); // the exploding drop scored too

    // The game is over although every waiting piece still fits.
    for (const rules::PiecePlacement& piece : game_->pieces()) {
        EXPECT_FALSE(rules::noMatchTiles(game_->board(), piece));
    }
    EXPECT_TRUE(game_->isGameOver());
    EXPECT_FALSE(game_->dropAndTest(0, 5, 5).placed);
    EXPECT_FALSE(cell(5, 5).isFilled);
    EXPECT_EQ(game_->score(), 140);
}

TEST_F(SingleBlockBombGame, ClearingABombAtCount1SetsNothingOffAndLeavesCountsAndCounter) {
    start({0, 9, 7});
    // Row 0, columns 0..6, then row 1, columns 0..5: 13 quiet placements.
    for (int k = 1; k <= 13; ++k) {
        dropAt(k <= 7 ? 0 : 1, k <= 7 ? k - 1 : k - 8);
    }
    ASSERT_TRUE(cell(0, 0).isBomb); // armed on the 5th placement
    ASSERT_TRUE(cell(1, 2).isBomb); // armed on the 10th
    EXPECT_EQ(cell(0, 0).bombCount, 1);
    EXPECT_EQ(cell(1, 2).bombCount, 6);
    EXPECT_EQ(game_->quietMoveCount(), 3);

    // A bomb cell takes no piece.
    EXPECT_FALSE(game_->dropAndTest(0, 0, 0).placed);
    EXPECT_EQ(cell(0, 0).bombCount, 1);
    EXPECT_EQ(game_->quietMoveCount(), 3);

    // Seven blocks and the bomb make a complete row: it is cleared, bomb included.
    const rules::DropResult clear = dropAt(0, 7);
    EXPECT_EQ(clear.linesCleared, 1);
    EXPECT_EQ(clear.explosions, 0);
    EXPECT_EQ(clear.gain, 110);
    EXPECT_FALSE(game_->isGameOver());
    for (int c = 0; c < 8; ++c) {
        EXPECT_FALSE(cell(0, c).isFilled) << "column " << c;
        EXPECT_FALSE(cell(0, c).isBomb) << "column " << c;
    }
    EXPECT_EQ(cell(1, 2).bombCount, 6);
    EXPECT_EQ(game_->quietMoveCount(), 3);
    EXPECT_EQ(game_->score(), 130 + 110);
    EXPECT_EQ(bombDraw_.used(), 2u);

    // The cell that held the bomb is covered again: an ordinary block, never counted down.
    EXPECT_EQ(dropAt(0, 0).explosions, 0);
    EXPECT_TRUE(cell(0, 0).isFilled);
    EXPECT_FALSE(cell(0, 0).isBomb);
    EXPECT_EQ(cell(1, 2).bombCount, 5);
    EXPECT_EQ(game_->quietMoveCount(), 4);

    // The next quiet placement arms among 8 filled cells; draw 7 is the new block (2, 0).
    EXPECT_EQ(dropAt(2, 0).explosions, 0);
    EXPECT_FALSE(cell(0, 0).isBomb);
    EXPECT_TRUE(cell(2, 0).isBomb);
    EXPECT_EQ(cell(2, 0).bombCount, 9);
    EXPECT_EQ(cell(1, 2).bombCount, 4);
    EXPECT_EQ(game_->quietMoveCount(), 0);
    EXPECT_EQ(bombDraw_.used(), 3u);
}

TEST_F(SingleBlockBombGame, ClearingPlacementsDoNotCountTowardsArming) {
    start({2});
    for (int c = 0; c < 7; ++c) {
        fillCell(game_->board().cell(6, c), 3);
        fillCell(game_->board().cell(7, c), 4);
    }
    const int expectedQuiet[] = {1, 2, 3, 4};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(dropAt(0, c).linesCleared, 0);
        EXPECT_EQ(game_->quietMoveCount(), expectedQuiet[c]);
    }
    EXPECT_EQ(dropAt(7, 7).linesCleared, 1);
    EXPECT_EQ(game_->quietMoveCount(), 4);
    EXPECT_EQ(dropAt(6, 7).linesCleared, 1);
    EXPECT_EQ(game_->quietMoveCount(), 4);
    EXPECT_EQ(bombDraw_.used(), 0u);

    // The fifth quiet placement arms among (0, 0)..(0, 4); draw 2 is (0, 2).
    EXPECT_EQ(dropAt(0, 4).linesCleared, 0);
    EXPECT_EQ(bombDraw_.used(), 1u);
    EXPECT_EQ(game_->quietMoveCount(), 0);
    EXPECT_TRUE(cell(0, 2).isBomb);
    EXPECT_EQ(cell(0, 2).bombCount, 9);
}

} // namespace
