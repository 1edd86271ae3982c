/*
 * Tests, previews and commits a piece through the isTips marks on the board cells. The fit test
 * sets the marks, the preview colours them, and the commit turns them into filled cells. Since a
 * marked cell counts as taken, marks must be cleared before each test. The commit uses whatever
 * marks are present, so no other fit test may run between canPlace and commitPlacement.
 */
#include "rules/Placement.h"

#include "rules/Board.h"
#include "rules/BrovikPendingTile.h"
#include "rules/PiecePlacement.h"

namespace rules {

namespace {

bool isTaken(const BoardCell& cell) {
    return cell.isFilled || cell.isTips;
}

} // namespace

bool matchTileByRowAndCol(Board& board, const PiecePlacement& piece, int row, int col) {
    // The cell is looked up before anything else is checked, so row and col must already be on the
    // board.
    if (isTaken(board.cell(row, col)) || piece.shape == nullptr) {
        return false;
    }
    const BrovikPendingTile& shape = *piece.shape;
    for (int gr = piece.anchorRow; gr < 5; ++gr) {
        const int br = row + (gr - piece.anchorRow);
        bool rowFailed = false;
        for (int gc = 0; gc < 5; ++gc) {
            if (!shape.hasBlock(gr, gc)) {
                continue;
            }
            if (br < 0 || br >= Board::kSize) {
                return false;
            }
            // Grid columns are shifted so that the anchor lands on col. Example: anchor column 3
            // on board column 5 puts a block of grid column 1 on board column 3.
            const int bc = col - piece.anchorCol + gc;
            if (bc < 0 || bc >= Board::kSize) {
                return false;
            }
            BoardCell& target = board.cell(br, bc);
            if (!isTaken(target)) {
                target.isTips = true;
            } else {
                // The rest of the row is still scanned and marked, except from the last
                // grid column, where the test ends at once.
                rowFailed = true;
                if (gc == 4) {
                    return false;
                }
            }
        }
        if (rowFailed) {
            return false;
        }
    }
    return true;
}

void resetTipsTiles(Board& board) {
    for (int i = 0; i < Board::kCellCount; ++i) {
        BoardCell& cell = board.cell(i);
        // Filled cells must keep the colour of the piece they came from.
        if (!cell.isFilled) {
            cell.isTips = false;
            cell.setMyColor(BoardCell::kEmptyColor);
        }
    }
}

void showTipsTiles(Board& board, int color) {
    for (int i = 0; i < Board::kCellCount; ++i) {
        BoardCell& cell = board.cell(i);
        if (cell.isTips) {
            cell.setMyColor(color);
            cell.setChildOpacity(kPreviewOpacity);
        }
    }
}

bool matchTiles(Board& board, PiecePlacement& piece, RowCol cell, RowCol& lastHoverCell) {
    // False here means "nothing new", not "does not fit"; an earlier preview stays visible.
    if (cell == lastHoverCell) {
        return false;
    }
    // Stored before the test, so a cell that fails is not tried again until the drag has entered
    // another one.
    lastHoverCell = cell;
    return canPlace(board, piece, cell);
}

bool canPlace(Board& board, PiecePlacement& piece, RowCol cell) {
    // Clearing comes before the bounds check, so that a piece dragged off the board also loses its
    // old preview.
    resetTipsTiles(board);
    if (!Board::isInside(cell.row, cell.col)) {
        return false;
    }
    if (!matchTileByRowAndCol(board, piece, cell.row, cell.col)) {
        return false;
    }
    // Written only on a fit; getMatchPos later reads this cell to place the gain.
    piece.matchRow = cell.row;
    piece.matchCol = cell.col;
    showTipsTiles(board, piece.color());
    return true;
}

// The flag must be the result of canPlace: a failed test can leave part of a piece marked, and
// passing true would fill those cells.
void commitPlacement(Board& board, int color, bool placed) {
    for (int i = 0; i < Board::kCellCount; ++i) {
        BoardCell& cell = board.cell(i);
        if (!cell.isTips) {
            continue;
        }
        if (placed) {
            cell.setMyColor(color);
            cell.playDropFadeIn();
            cell.isFilled = true;
        }
        cell.isTips = false;
    }
}

} // namespace rules
