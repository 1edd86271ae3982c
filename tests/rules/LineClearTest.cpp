/*
 * Checks how complete lines are found and cleared, and what a placement earns. The line tests draw
 * a board and compare the list of cell indices (row * 8 + column) and the line count that
 * checkToCrush returns; finding lines and emptying cells are separate steps, so the caller walks
 * the list itself. The scoring tests need no board: they call the gain, list and text position
 * functions directly.
 */
#include "rules/LineClear.h"

#include "BoardFixtures.h"

#include <gtest/gtest.h>

#include <set>

using boardtest::fill;
using boardtest::piece;

TEST(LineCheck, RowsBeforeColumnsAndTheCrossingCellOnce) {
    rules::PlainBoard plain;
    auto& board = plain.board();
    fill(board, {".....#..", ".....#..", ".....#..", "########", ".....#..", ".....#..", ".....#..",
                 ".....#.."});
    const rules::CrushResult crush = rules::checkToCrush(board);
    // Both lines count in full although they share (3, 5), index 29; the list holds that cell
    // once, so 8 + 7 = 15 entries.
    EXPECT_EQ(crush.crushLineCount, 2);
    ASSERT_EQ(crush.crushList.size(), 15u);
    // Row 3 left to right first, then column 5 top to bottom without (3, 5).
    const std::vector<int> expected = {24, 25, 26, 27, 28, 29, 30, 31, 5, 13, 21, 37, 45, 53, 61};
    EXPECT_EQ(crush.crushList, expected);
}

TEST(LineCheck, NothingCompleteGivesAnEmptyList) {
    rules::PlainBoard plain;
    // Row 0 lacks its last cell, and column 6 is filled at its two ends only.
    fill(plain.board(), {"#######.", "........", "........", "........", "........", "........",
                         "........", "......#."});
    const rules::CrushResult crush = rules::checkToCrush(plain.board());
    EXPECT_EQ(crush.crushLineCount, 0);
    EXPECT_TRUE(crush.crushList.empty());
}

TEST(LineCheck, AFullBoardClearsSixteenLinesOfSixtyFourCells) {
    rules::PlainBoard plain;
    fill(plain.board(), std::vector<std::string>(8, "########"));
    const rules::CrushResult crush = rules::checkToCrush(plain.board());
    EXPECT_EQ(crush.crushLineCount, 16);
    // The set drops duplicates, so 64 here and 64 in the list together prove that no cell is
    // listed twice. The rows already cover the board; the columns add to the count but not to the
    // list.
    EXPECT_EQ(std::set<int>(crush.crushList.begin(), crush.crushList.end()).size(), 64u);
    EXPECT_EQ(crush.crushList.size(), 64u);
}

TEST(LineCheck, BombCellsCountAsFilledAndAreClearedWithTheirLine) {
    rules::PlainBoard plain;
    auto& board = plain.board();
    fill(board, {"........", "........", "........", "........", "........", "........", "........",
                 "########"});
    // Arming comes after the fill, so the cell is a filled block and a bomb at once.
    board.cell(7, 4).changeToBomb();
    const rules::CrushResult crush = rules::checkToCrush(board);
    ASSERT_EQ(crush.crushLineCount, 1);
    for (int index : crush.crushList) {
        rules::clearCrushedCell(board, index);
    }
    EXPECT_FALSE(board.cell(7, 4).isBomb);
    EXPECT_FALSE(board.cell(7, 4).isFilled);
    EXPECT_EQ(board.cell(7, 4).myColor, -1);
}

TEST(Scoring, GainIsTenPerBlockPlusTheLineBonus) {
    // lines, bonus
    const std::pair<int, int> bonus[] = {{0, 0},    {1, 100},  {2, 300}, {3, 600},
                                         {4, 1000}, {5, 1500}, {6, 2100}};
    for (auto [lines, extra] : bonus) {
        EXPECT_EQ(rules::lineGain(4, lines), 40 + extra) << lines;
        EXPECT_EQ(rules::lineGain(9, lines), 90 + extra) << lines;
    }
}

TEST(Scoring, PushToCrushListSkipsCellsAlreadyListed) {
    std::vector<int> list = {3, 7};
    // New cells are appended in the order given: 7 and 3 are skipped, 8 and 9 go to the end.
    rules::pushToCrushList(list, {7, 8, 3, 9});
    EXPECT_EQ(list, (std::vector<int>{3, 7, 8, 9}));
}

TEST(Scoring, GainTextSitsOnTheMiddleColumnOfTheLowestRow) {
    const rules::PointF o{75.0f, 1003.7f};
    struct Case {
        int group, index, row, col;
        int shownRow, shownCol;
    };
    const Case cases[] = {
        {2, 0, 7, 0, 7, 1}, // bar of three: k = 0 + 2 * 0.5 = 1
        {3, 1, 7, 0, 7, 1}, // bar of four: k = 1.5 cut to 1
        {3, 0, 2, 4, 5, 4}, // vertical bar of four: rowSpan 3
        {8, 0, 0, 0, 2, 1}, // square of 3 x 3
    };
    for (const Case& c : cases) {
        rules::PiecePlacement p = piece(c.group, c.index);
        p.matchRow = c.row;
        p.matchCol = c.col;
        const rules::PointF at = rules::getMatchPos(o, p);
        // The expected point is the centre of the shown cell: the match row plus the row span, and
        // the match column plus half the column span, cut to a whole number.
        const rules::PointF cell = rules::getPointByRowCol(o, c.shownRow, c.shownCol);
        EXPECT_FLOAT_EQ(at.x, cell.x) << c.group << "/" << c.index;
        EXPECT_FLOAT_EQ(at.y, cell.y) << c.group << "/" << c.index;
    }
}
