/*
 * Follows a piece on the 8 x 8 board from its measures through the fit test and the hover preview
 * to the drop. Boards are written as eight rows of text in which '.' is a free cell, '#' a filled
 * one and '+' a marked one. The marks link the steps: a fit test leaves them on the board, and
 * commitPlacement, which is given neither piece nor position, turns them into filled cells. A drop
 * therefore runs canPlace first and hands its result to commitPlacement on the same board.
 */
#include "rules/Placement.h"

#include "BoardFixtures.h"

#include <gtest/gtest.h>

using boardtest::fill;
using boardtest::picture;
using boardtest::piece;
using rules::RowCol;

namespace {

using Rows = std::vector<std::string>;

const Rows kEmpty = {"........", "........", "........", "........",
                     "........", "........", "........", "........"};

} // namespace

TEST(PiecePlacement, MeasuresComeFromTheShapeGrid) {
    struct Case {
        int group, index;
        // Anchor and minCol are columns and rows of the shape grid, not of the board. A span is
        // the distance between the outermost blocks, one less than the cells covered: the bar of
        // four has 3, the single block 0.
        int anchorRow, anchorCol, rowSpan, colSpan, minCol, blocks;
    };
    const Case cases[] = {
        {0, 0, 1, 2, 0, 0, 2, 1}, // single block
        {3, 1, 1, 1, 0, 3, 1, 4}, // horizontal bar of four
        {3, 0, 0, 2, 3, 0, 2, 4}, // vertical bar of four
        {8, 0, 0, 1, 2, 2, 1, 9}, // square of 3 x 3
        {5, 2, 0, 2, 1, 1, 1, 3}, // corner of three: anchor right of the leftmost column
    };
    for (const Case& c : cases) {
        const rules::PiecePlacement p = piece(c.group, c.index);
        SCOPED_TRACE(testing::Message() << c.group << "/" << c.index);
        EXPECT_EQ(p.anchorRow, c.anchorRow);
        EXPECT_EQ(p.anchorCol, c.anchorCol);
        EXPECT_EQ(p.rowSpan, c.rowSpan);
        EXPECT_EQ(p.colSpan, c.colSpan);
        EXPECT_EQ(p.minCol, c.minCol);
        EXPECT_EQ(p.getScore(), c.blocks);
    }
    // A null shape is accepted and gives a placement without blocks.
    EXPECT_EQ(rules::PiecePlacement::fromShape(nullptr).getScore(), 0);
}

TEST(FitTest, MarksExactlyTheCoveredCellsOfAFit) {
    rules::PlainBoard plain;
    auto& board = plain.board();
    // The L of four ".#... / .###." with its anchor on (2, 3).
    EXPECT_TRUE(rules::matchTileByRowAndCol(board, piece(4, 0), 2, 3));
    // The anchor is grid column 1 and lies on board column 3, so grid column c lands on c + 2: the
    // lower row ".###." covers columns 3, 4 and 5.
    EXPECT_EQ(picture(board), (Rows{"........", "........", "...+....", "...+++..", "........",
                                    "........", "........", "........"}));
}

TEST(FitTest, EdgesOfTheBoard) {
    struct Case {
        const char* what;
        int group, index, row, col;
        bool fits;
    };
    // Blocks decide the fit, not the grid around them. A bar of four from column 5 would need
    // columns 5..8 and the last one is 7; from row 4 the vertical bar ends on row 7 and still
    // fits. The corner has its anchor on grid column 2 and its leftmost block on 1, so an anchor
    // on board column 0 puts that block on -1.
    const Case cases[] = {
        // Empty grid rows below the bar lie beyond the board and are not tested.
        {"horizontal bar of four on the bottom row", 3, 1, 7, 0, true},
        {"horizontal bar of four sticking out right", 3, 1, 7, 5, false},
        {"vertical bar of four from row 4", 3, 0, 4, 0, true},
        {"vertical bar of four from row 5", 3, 0, 5, 0, false},
        // The corner of three reaches one column left of its anchor.
        {"corner of three with its anchor on column 0", 5, 2, 0, 0, false},
        {"corner of three with its anchor on column 1", 5, 2, 0, 1, true},
        {"square of 3 x 3 in the bottom-right corner", 8, 0, 5, 5, true},
        {"square of 3 x 3 one too far", 8, 0, 6, 5, false},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh board, since a fit leaves marks and the next test would take
        // them for occupied cells.
        rules::PlainBoard plain;
        EXPECT_EQ(rules::matchTileByRowAndCol(plain.board(), piece(c.group, c.index), c.row, c.col),
                  c.fits)
            << c.what;
    }
}

TEST(FitTest, AnchorOnAFilledCellMarksNothing) {
    rules::PlainBoard plain;
    auto& board = plain.board();
    fill(board, {"........", "........", "...#....", "........", "........", "........", "........",
                 "........"});
    // The other three cells of the square, (2, 4), (3, 3) and (3, 4), are free, yet none of them
    // is marked once the anchor is refused.
    EXPECT_FALSE(rules::matchTileByRowAndCol(board, piece(6, 0), 2, 3));
    EXPECT_EQ(picture(board), (Rows{"........", "........", "...#....", "........", "........",
                                    "........", "........", "........"}));
}

TEST(FitTest, AFailedRowStillMarksItsLaterFreeCells) {
    rules::PlainBoard plain;
    auto& board = plain.board();
    // The horizontal bar of three (grid columns 1..3) with its middle block on a filled cell:
    // the scan of the row goes on and marks the third cell, then the test fails.
    fill(board, {"........", "........", "........", "....#...", "........", "........", "........",
                 "........"});
    // A false result does not mean an untouched board: (3, 3) and (3, 5) stay marked around the
    // filled (3, 4), so a caller has to clear the marks after a failure too.
    EXPECT_FALSE(rules::matchTileByRowAndCol(board, piece(2, 0), 3, 3));
    EXPECT_EQ(picture(board), (Rows{"........", "........", "........", "...+#+..", "........",
                                    "........", "........", "........"}));
}

TEST(FitTest, AMarkedCellCountsAsTaken) {
    rules::PlainBoard plain;
    auto& board = plain.board();
    // The cell is marked but not filled. The bar of two needs (0, 0) and (0, 1), so the mark alone
    // makes it fail; marks of an earlier test must be gone before the next one.
    board.cell(0, 1).isTips = true;
    EXPECT_FALSE(rules::matchTileByRowAndCol(board, piece(1, 0), 0, 0));
}

namespace {

// A cell that records what a drawn cell would have been asked to show.
class RecordingCell : public rules::BoardCell {
public:
    using BoardCell::BoardCell;
    // Only logs and does not call the base class, so the length of the list tells how often a
    // preview was drawn on the cell.
    void setChildOpacity(float opacity) override { opacities.push_back(opacity); }
    void playDropFadeIn() override { ++fadeIns; }
    std::vector<float> opacities;
    int fadeIns = 0;
};

// The board gets plain pointers, while the cells are owned here. They are allocated one by one, so
// their addresses hold while the vector grows, and being declared before the board they are
// destroyed after it.
struct RecordingBoard {
    RecordingBoard() {
        for (int i = 0; i < 64; ++i) {
            cells.push_back(std::make_unique<RecordingCell>(i / 8, i % 8));
            board.setCell(i, cells.back().get());
        }
    }
    RecordingCell& at(int r, int c) { return *cells[static_cast<std::size_t>(r * 8 + c)]; }
    std::vector<std::unique_ptr<RecordingCell>> cells;
    rules::Board board;
};

} // namespace

TEST(HoverTest, PreviewsAFitOncePerCellEntered) {
    RecordingBoard rb;
    rules::PiecePlacement bar = piece(1, 0); // horizontal bar of two, colour 1
    // (-1, -1) is no board cell, so the first hover counts as entering a new one.
    RowCol last{-1, -1};

    EXPECT_TRUE(rules::matchTiles(rb.board, bar, {2, 2}, last));
    EXPECT_EQ(last, (RowCol{2, 2}));
    // The matched position is stored in the piece itself, apart from the hover cell that the
    // caller keeps.
    EXPECT_EQ(std::make_pair(bar.matchRow, bar.matchCol), std::make_pair(2, 2));
    EXPECT_EQ(rb.at(2, 2).myColor, 1);
    EXPECT_EQ(rb.at(2, 3).myColor, 1);
    EXPECT_EQ(rb.at(2, 3).opacities, std::vector<float>{160.0f});

    // Moving inside the same cell changes nothing, not even the preview.
    EXPECT_FALSE(rules::matchTiles(rb.board, bar, {2, 2}, last));
    EXPECT_EQ(rb.at(2, 3).opacities.size(), 1u);
    EXPECT_TRUE(rb.at(2, 3).isTips);

    // Off the board: the preview is cleared and the cell remembered.
    EXPECT_FALSE(rules::matchTiles(rb.board, bar, {2, 8}, last));
    // Column 8 is just past the last column, 7. It is still remembered, so false can mean either
    // "same cell as before" or "no fit here".
    EXPECT_EQ(last, (RowCol{2, 8}));
    EXPECT_FALSE(rb.at(2, 3).isTips);
    // The cell was only previewed, so its colour goes back to -1 with the mark.
    EXPECT_EQ(rb.at(2, 3).myColor, -1);
}

TEST(HoverTest, ANewPieceOnTheLastHoverCellShowsNoPreviewButDropsCorrectly) {
    rules::PlainBoard plain;
    auto& board = plain.board();
    RowCol last{-1, -1};
    rules::PiecePlacement first = piece(0, 0);
    ASSERT_TRUE(rules::matchTiles(board, first, {4, 4}, last));
    // The hover left (4, 4) marked, and a marked cell counts as taken. The block is placed only
    // because canPlace does not let the old preview stand in its way.
    rules::commitPlacement(board, first.color(), rules::canPlace(board, first, {4, 4}));

    rules::PiecePlacement second = piece(0, 0);
    // The hover cell belongs to the caller and outlives the first piece, so it still holds (4, 4).
    // The drop test does not consult it and gives its own answer below.
    EXPECT_FALSE(rules::matchTiles(board, second, {4, 4}, last)) << "skipped: same cell";
    EXPECT_FALSE(rules::canPlace(board, second, {4, 4})) << "the cell is filled now";
    EXPECT_TRUE(rules::canPlace(board, second, {4, 5}));
}

TEST(DropTest, CommitFillsTheCoveredCellsAndClearsEveryMark) {
    RecordingBoard rb;
    rules::PiecePlacement square = piece(6, 0);
    RowCol last{-1, -1};
    rules::matchTiles(rb.board, square, {0, 0}, last); // the last hover was elsewhere

    // The hover has marked the four cells from (0, 0). These marks must be gone by the time of the
    // commit, or it would fill them along with the cells at (5, 6).
    const bool ok = rules::canPlace(rb.board, square, {5, 6});
    ASSERT_TRUE(ok);
    rules::commitPlacement(rb.board, square.color(), ok);
    EXPECT_EQ(picture(rb.board), (Rows{"........", "........", "........", "........", "........",
                                       "......##", "......##", "........"}));
    EXPECT_EQ(rb.at(5, 6).myColor, 6);
    // The fade-in runs once on a cell that was filled, and not on one that was merely previewed.
    EXPECT_EQ(rb.at(6, 7).fadeIns, 1);
    EXPECT_EQ(rb.at(0, 0).fadeIns, 0);
    EXPECT_EQ(last, (RowCol{0, 0})) << "the drop test leaves the hover cell alone";
    EXPECT_TRUE(rb.board.isConsistent());
}

TEST(DropTest, AFailedDropLeavesNoPreviewAndNoMark) {
    rules::PlainBoard plain;
    auto& board = plain.board();
    fill(board, {"........", "........", "........", "....#...", "........", "........", "........",
                 "........"});
    rules::PiecePlacement bar = piece(2, 0);
    const bool ok = rules::canPlace(board, bar, {3, 3});
    EXPECT_FALSE(ok);
    // The fit test of this bar on this board marks (3, 3) and (3, 5) before it fails. With ok
    // false the commit must fill nothing, and no mark or colour may remain.
    rules::commitPlacement(board, bar.color(), ok);
    EXPECT_EQ(picture(board), (Rows{"........", "........", "........", "....#...", "........",
                                    "........", "........", "........"}));
    EXPECT_EQ(board.cell(3, 3).myColor, -1);
    EXPECT_EQ(board.cell(3, 4).myColor, 0) << "filled cells keep their colour";
}

TEST(BoardCellColour, PictureNumbersAndBombFlag) {
    rules::BoardCell cell(0, 0);
    // Pairs of the colour asked for and the colour stored. Numbers above 8 are folded back, 9 to 6
    // and both 11 and 12 to 8, while -1 for no colour is kept.
    const std::pair<int, int> cases[] = {{0, 0},  {8, 8},  {9, 6},  {10, 7},
                                         {11, 8}, {12, 8}, {-1, -1}};
    for (auto [colour, stored] : cases) {
        // Armed anew for every case, so that the flag can only be down because setMyColor took it
        // down. Code that wants a coloured bomb must set the colour first.
        cell.changeToBomb();
        cell.setMyColor(colour);
        EXPECT_EQ(cell.myColor, stored) << colour;
        EXPECT_FALSE(cell.isBomb) << "every colour change disarms";
    }
}
