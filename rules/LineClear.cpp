/*
 * Finds the completed lines of a board, empties cleared cells and places the gain display. The
 * search only reads the board, so rows and columns are judged on the same state and a crossing
 * cell can complete both; emptying must wait until the search is over.
 */
#include "rules/LineClear.h"

#include "rules/Board.h"
#include "rules/PiecePlacement.h"

#include <algorithm>

namespace rules {

CrushResult checkToCrush(const Board& board) {
    CrushResult result;
    std::vector<int> line(Board::kSize);
    for (int r = 0; r < Board::kSize; ++r) {
        bool full = true;
        for (int c = 0; c < Board::kSize && full; ++c) {
            full = board.cell(r, c).isFilled;
        }
        if (full) {
            for (int c = 0; c < Board::kSize; ++c) {
                // Row-major board index: row 3, column 5 is 3 * 8 + 5 = 29.
                line[static_cast<std::size_t>(c)] = r * Board::kSize + c;
            }
            pushToCrushList(result.crushList, line);
            ++result.crushLineCount;
        }
    }
    for (int c = 0; c < Board::kSize; ++c) {
        bool full = true;
        for (int r = 0; r < Board::kSize && full; ++r) {
            full = board.cell(r, c).isFilled;
        }
        if (full) {
            for (int r = 0; r < Board::kSize; ++r) {
                line[static_cast<std::size_t>(r)] = r * Board::kSize + c;
            }
            pushToCrushList(result.crushList, line);
            ++result.crushLineCount;
        }
    }
    return result;
}

void pushToCrushList(std::vector<int>& crushList, const std::vector<int>& cells) {
    for (int cell : cells) {
        // A linear search is enough, as a board has only 64 cells. Keeping the first occurrence
        // preserves the order in which lines were found.
        if (std::find(crushList.begin(), crushList.end(), cell) == crushList.end()) {
            crushList.push_back(cell);
        }
    }
}

void clearCrushedCell(Board& board, int index) {
    BoardCell& cell = board.cell(index);
    cell.setMyColor(BoardCell::kEmptyColor);
    cell.isFilled = false;
}

PointF getMatchPos(PointF origin, const PiecePlacement& piece) {
    // The cast drops the half of an odd span: a bar of two on column 4 gives 4.5 and shows over
    // column 4.
    const int k = static_cast<int>(piece.matchCol + piece.colSpan * 0.5);
    const float x = origin.x + static_cast<float>(kCellPitch * k);
    // Rows count downward while y points up, hence the subtraction.
    const float y = origin.y - static_cast<float>(kCellPitch * (piece.matchRow + piece.rowSpan));
    return {x, y};
}

} // namespace rules
