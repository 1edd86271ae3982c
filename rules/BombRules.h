#pragma once

#include "rules/RandomDraw.h"

#include <functional>

namespace rules {

class Board;
class BoardCell;

// A bomb is armed on every 5th quiet placement (one that completes no line).
constexpr int kBombArmingPeriod = 5;
// The cell warns when its count becomes exactly 3 ...
constexpr int kBombWarningCount = 3;
// ... and explodes at 0 or less.
constexpr int kBombExplosionThreshold = 0;
// The counter after an arming that found no filled cell: the next quiet placement retries.
constexpr int kQuietCountAfterFailedArming = 4;

// Counts every bomb down by one, row by row from the top, each row from the left. A bomb
// that reaches 0 or less is reported to onExplode at once and the visit goes on.
// Returns the number of explosions.
int notifyBomb(Board& board, const std::function<void(BoardCell&)>& onExplode);

// Whether some bomb of the board has gone off (its count at 0 or less).
bool hasExplodedBomb(const Board& board);

// Arms one bomb on a filled cell drawn as draw() % (number of filled cells), the cells
// taken in row-major order (bombs included: a bomb drawn again restarts at 9).
// Sets quietMoveCount to 0, or to 4 when no cell is filled. Returns the armed cell or
// nullptr.
BoardCell* randBomb(Board& board, int& quietMoveCount, const RandomDraw& draw);

// The arming half of the bomb step: raises the quiet counter and arms a bomb on every
// multiple of 5. Returns the armed cell or nullptr.
BoardCell* armOnQuietPlacement(Board& board, int& quietMoveCount, const RandomDraw& draw);

// The bomb step of a quiet placement, after it has been scored: count down, then raise
// the quiet counter and arm a bomb on every multiple of 5. Returns the explosions; the armed
// cell, if any, goes to *armed.
int quietPlacementBombStep(Board& board, int& quietMoveCount, const RandomDraw& draw,
                           const std::function<void(BoardCell&)>& onExplode,
                           BoardCell** armed = nullptr);

} // namespace rules
