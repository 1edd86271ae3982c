#pragma once

#include "rules/BombRules.h"
#include "rules/LineClear.h"
#include "rules/fast/ShapeMasks.h"

namespace rules::fast {

inline bool fits(CellMask filled, const ShapeMasks& shape, int cell) {
    const CellMask covered = shape.at[static_cast<std::size_t>(cell)];
    return covered != 0 && (covered & filled) == 0;
}

// These are what a bot's search runs millions of times: inline, shifts and masks, no loop
// over rows or cells.

inline FullLines fullLines(CellMask filled) {
    // A row is full when its eight bits are: AND-ing each bit with the 1, 2 and 4 to its left
    // leaves, at the row's first column, the AND of the whole row. A column is full when the
    // eight rows share its bit: the same with shifts of 8, 16 and 32 leaves it in row 0.
    CellMask rowsAt = filled & (filled >> 1);
    rowsAt &= rowsAt >> 2;
    rowsAt &= rowsAt >> 4;
    rowsAt &= kCol0;
    CellMask colsAt = filled & (filled >> 8);
    colsAt &= colsAt >> 16;
    colsAt &= colsAt >> 32;
    colsAt &= kRow0;
    FullLines lines;
    // Bit 8 r moves to bit 56 + r; nothing else reaches the top byte and nothing carries.
    lines.rows = static_cast<std::uint8_t>((rowsAt * 0x0102040810204080ull) >> 56);
    lines.cols = static_cast<std::uint8_t>(colsAt);
    lines.cells = rowsAt * kRow0 | colsAt * kCol0;
    lines.lineCount = std::popcount(rowsAt) + std::popcount(colsAt);
    return lines;
}

inline bool fitsAnywhere(CellMask filled, const ShapeMasks& shape) {
    for (int i = 0; i < shape.anchorCount; ++i) {
        if ((shape.placements[static_cast<std::size_t>(i)] & filled) == 0) {
            return true;
        }
    }
    return false;
}

inline bool anyFits(CellMask filled, std::span<const ShapeMasks* const> pieces) {
    for (const ShapeMasks* piece : pieces) {
        if (piece != nullptr && fitsAnywhere(filled, *piece)) {
            return true;
        }
    }
    return false;
}

inline FastDrop commit(FastBoard& board, const ShapeMasks& shape, int cell, bool countDown) {
    FastDrop drop;
    board.filled |= shape.at[static_cast<std::size_t>(cell)];
    drop.lines = fullLines(board.filled);
    drop.gain = lineGain(shape.blockCount, drop.lines.lineCount);
    drop.quiet = drop.lines.lineCount == 0;
    if (!drop.quiet) {
        board.filled &= ~drop.lines.cells;
        board.bombs &= ~drop.lines.cells;
    } else if (countDown && board.bombs != 0) {
        drop.explosions = countBombsDown(board);
    }
    return drop;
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
