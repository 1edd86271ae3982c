#pragma once

#include "rules/PiecePlacement.h"

#include <vector>

struct BrovikPendingTile;

namespace rules {

// A bomb counted down by a quiet drop, with the count it now shows.
struct BombTick {
    int cell = 0; // board index, row-major
    int count = 0;
};

// What one drop did, in the order it happened, for a screen to show: the blocks put down,
// the lines cleared, the gain, the replacement piece, the bombs counted, exploded and armed.
struct DropResult {
    bool placed = false;
    int slot = -1;
    // The dropped piece, with the board cell its anchor block landed on (matchRow, matchCol).
    PiecePlacement piece;
    // Board indices of the blocks put down, row-major.
    std::vector<int> filledCells;
    // Board indices of the cleared cells, each once, in the order found (rows, then columns).
    std::vector<int> clearedCells;
    int linesCleared = 0;
    int gain = 0;
    // The replacement, dealt into the right slot after the other two closed up.
    const BrovikPendingTile* dealt = nullptr;
    // Bomb game, quiet drop: every bomb counted down, row by row from the top.
    std::vector<BombTick> bombsCounted;
    int explosions = 0;
    // The explosion that ended the game: the screen shakes until the game over 0.4 s later.
    // At most once per game, however many bombs go off.
    bool startsShake = false;
    // The bomb armed by this drop (every fifth quiet one), or -1.
    int armedCell = -1;
    // The saved game was written and stored.
    bool saved = false;

    bool cleared() const { return !clearedCells.empty(); }
};

} // namespace rules
