#pragma once

#include "rules/fast/FastBoard.h"

#include <array>
#include <span>

struct BrovikPendingTile;

namespace rules {
class Board;
}

namespace rules::bot {

// What a player sees when choosing a move: the board, the waiting pieces in slot order
// (left, middle, right; fewer than three only in a game that has lost some) and, in the bomb
// game, the bombs and the quiet-move counter. Nothing about the random numbers to come.
struct BotView {
    fast::FastBoard board;
    std::array<const fast::ShapeMasks*, 3> pieces{};
    int pieceCount = 0;
    bool bombMode = false;
    int quietMoveCount = 0;

    static BotView of(const Board& board, std::span<const BrovikPendingTile* const> waiting,
                      bool bombMode, int quietMoveCount);
};

// A move: drop the piece of `slot` with its anchor block on board cell (row, col), the same
// three numbers a replay line holds.
struct BotMove {
    int slot = 0;
    int row = 0;
    int col = 0;

    bool operator==(const BotMove&) const = default;
};

} // namespace rules::bot
