#pragma once

#include "rules/BombRules.h"
#include "rules/fast/ShapeMasks.h"

namespace rules::fast {

inline bool fits(CellMask filled, const ShapeMasks& shape, int cell) {
    const CellMask covered = shape.at[static_cast<std::size_t>(cell)];
    return covered != 0 && (covered & filled) == 0;
}

template <class Draw>
int quietDropArming(FastBoard& board, int& quietMoveCount, Draw&& draw) {
    ++quietMoveCount;
    if (quietMoveCount % kBombArmingPeriod != 0) {
        return -1;
    }
    if (board.filled == 0) {
        quietMoveCount = kQuietCountAfterFailedArming;
        return -1;
    }
    quietMoveCount = 0;
    return armBomb(board, draw());
}

} // namespace rules::fast
