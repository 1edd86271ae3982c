/*
 * Checks when pieces still fit on a crowded board and when that ends the game. The tests paint the
 * same nearly full picture on a board of their own, so their answers depend on its few holes. The
 * last test goes through a whole move (test the drop, commit it, collect the complete lines, clear
 * them) and asks again.
 */
#include "rules/GameOver.h"

#include "BoardFixtures.h"
#include "rules/LineClear.h"
#include "rules/Placement.h"

#include <gtest/gtest.h>

using boardtest::fill;
using boardtest::piece;

namespace {

// One hole in each row, none of them next to another, and a free pair at (7, 6)-(7, 7):
// only a single block or the horizontal bar of two fits.
const std::vector<std::string> kNearlyFull = {".#######", "#.######", "##.#####", "###.####",
                                              "####.###", "#####.##", ".#######", "######.."};

} // namespace

TEST(NoMatchTiles, FindsAFitAnywhereOrReportsNone) {
    rules::PlainBoard plain;
    auto& board = plain.board();
    EXPECT_FALSE(rules::noMatchTiles(board, piece(8, 0))) << "empty board";
    fill(board, kNearlyFull);
    EXPECT_FALSE(rules::noMatchTiles(board, piece(0, 0)));
    EXPECT_FALSE(rules::noMatchTiles(board, piece(1, 0)));
    // The upright bar needs two free cells one above the other, and no column has them.
    EXPECT_TRUE(rules::noMatchTiles(board, piece(1, 1)));
    EXPECT_TRUE(rules::noMatchTiles(board, piece(2, 0)));
    EXPECT_TRUE(rules::noMatchTiles(board, piece(6, 0)));
    // The marks of the last try stay but carry no colour.
    for (int i = 0; i < 64; ++i) {
        if (!board.cell(i).isFilled) {
            EXPECT_EQ(board.cell(i).myColor, -1);
        }
    }
}

TEST(CheckGameOver, DimsEveryPieceThatFitsNowhere) {
    rules::PlainBoard plain;
    auto& board = plain.board();
    fill(board, kNearlyFull);
    const rules::PiecePlacement left = piece(6, 0);
    const rules::PiecePlacement middle = piece(1, 0);
    const rules::PiecePlacement right = piece(8, 0);
    const rules::PiecePlacement* pieces[] = {&left, &middle, &right};

    const rules::GameOverCheck check = rules::checkGameOver(board, pieces);
    // The flags keep the order of the pieces passed in; one piece that fits, here the middle one,
    // keeps the game going.
    EXPECT_EQ(check.fitsNowhere, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(check.isGameOver);

    const rules::PiecePlacement* stuck[] = {&left, &right};
    EXPECT_TRUE(rules::checkGameOver(board, stuck).isGameOver);
    EXPECT_TRUE(rules::checkGameOver(board, {}).isGameOver) << "no pieces: nothing fits";
}

TEST(CheckGameOver, APieceThatFitsNowhereCanFitAfterAClear) {
    rules::PlainBoard plain;
    auto& board = plain.board();
    fill(board, kNearlyFull);
    const rules::PiecePlacement square = piece(6, 0);
    const rules::PiecePlacement* pieces[] = {&square};
    ASSERT_TRUE(rules::checkGameOver(board, pieces).isGameOver);

    // Dropping the bar of two completes row 7 and columns 6 and 7.
    rules::PiecePlacement bar = piece(1, 0);
    // commitPlacement gets neither shape nor position, so canPlace must run first on the same
    // board to leave the target cells there.
    const bool ok = rules::canPlace(board, bar, {7, 6});
    ASSERT_TRUE(ok);
    rules::commitPlacement(board, bar.color(), ok);
    const rules::CrushResult crush = rules::checkToCrush(board);
    EXPECT_EQ(crush.crushLineCount, 3) << "row 7, columns 6 and 7";
    for (int index : crush.crushList) {
        rules::clearCrushedCell(board, index);
    }
    // Columns 6 and 7 are now empty from top to bottom, which gives the 2 x 2 square room.
    EXPECT_FALSE(rules::checkGameOver(board, pieces).isGameOver);
}
