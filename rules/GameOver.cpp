/*
 * Decides by brute force whether waiting pieces can still be placed, running the fit test from
 * board cells until one succeeds. The board's preview marks serve as scratch space, so a preview
 * shown before the test is lost.
 */
#include "rules/GameOver.h"

#include "rules/Board.h"
#include "rules/Placement.h"

namespace rules {

bool noMatchTiles(Board& board, const PiecePlacement& piece) {
    for (int r = 0; r < Board::kSize; ++r) {
        for (int c = 0; c < Board::kSize; ++c) {
            // Marks left by a failed try count as taken and would make the next try fail wrongly.
            resetTipsTiles(board);
            if (matchTileByRowAndCol(board, piece, r, c)) {
                return false;
            }
        }
    }
    return true;
}

GameOverCheck checkGameOver(Board& board, std::span<const PiecePlacement* const> pieces) {
    GameOverCheck check;
    check.fitsNowhere.reserve(pieces.size());
    for (const PiecePlacement* piece : pieces) {
        const bool stuck = noMatchTiles(board, *piece);
        check.fitsNowhere.push_back(stuck);
        if (!stuck) {
            check.isGameOver = false;
        }
    }
    return check;
}

} // namespace rules
