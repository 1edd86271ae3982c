#pragma once

#include <span>
#include <vector>

namespace rules {

class Board;
struct PiecePlacement;

// True when the piece fits nowhere: the fit test fails with its anchor on every one of the
// 64 cells (tried row by row, marks cleared before each try; the last try's marks stay).
bool noMatchTiles(Board& board, const PiecePlacement& piece);

// The decision of the game-over test: which waiting pieces fit nowhere (they are dimmed as
// a hint), and whether none fits (input locks and the game-over sequence follows).
struct GameOverCheck {
    std::vector<bool> fitsNowhere; // one entry per waiting piece, in slot order
    bool isGameOver = true;        // also true for an empty list
};

// Tests every waiting piece, also after a fitting one has been found.
GameOverCheck checkGameOver(Board& board, std::span<const PiecePlacement* const> pieces);

} // namespace rules
