#pragma once

#include "rules/BoardGeometry.h"

#include <vector>

namespace rules {

class Board;
struct PiecePlacement;

// The cells of every completed line of one drop (board indices, each once, in the order
// found: rows 0..7 first, then columns 0..7) and how many lines there were.
struct CrushResult {
    std::vector<int> crushList;
    int crushLineCount = 0;
};

// The line check after a drop. Bomb cells count as filled. Example: a drop that completes
// row 3 and column 5 gives crushLineCount 2 and 15 cells (the crossing cell once).
CrushResult checkToCrush(const Board& board);

// Appends cells to the list, skipping those already in it.
void pushToCrushList(std::vector<int>& crushList, const std::vector<int>& cells);

// Points for a drop of a piece of `cellCount` blocks that completes `lines` lines:
// 10 c + 50 L (L + 1). Example: 4 blocks and 2 lines give 340.
constexpr int lineGain(int cellCount, int lines) {
    return 10 * (cellCount + lines * (5 * lines + 5));
}

// Empties a cleared cell (this also removes a bomb).
void clearCrushedCell(Board& board, int index);

// Where the gain of a dropped piece is shown: on the board row of its lowest block, in the
// middle column of its width counted from the anchor column (cut toward zero).
// Example: the horizontal bar of three with its anchor on (7, 0) shows over cell (7, 1).
PointF getMatchPos(PointF origin, const PiecePlacement& piece);

} // namespace rules
