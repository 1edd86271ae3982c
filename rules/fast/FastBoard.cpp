#include "rules/fast/FastBoard.h"

#include "rules/Board.h"
#include "rules/BombRules.h"
#include "rules/LineClear.h"

namespace rules::fast {

FastBoard FastBoard::fromBoard(const Board& board) {
    FastBoard fast;
    for (int i = 0; i < Board::kCellCount; ++i) {
        const BoardCell& cell = board.cell(i);
        if (!cell.isFilled) {
            continue;
        }
        fast.filled |= cellBit(i);
        if (cell.isBomb) {
            fast.bombs |= cellBit(i);
            // Counts live between -127 and 9; anything outside is clamped, never wrapped.
            const int count = cell.bombCount < -127  ? -127
                              : cell.bombCount > 127 ? 127
                                                     : cell.bombCount;
            fast.bombCount[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(count);
        }
    }
    return fast;
}

bool FastBoard::operator==(const FastBoard& other) const {
    if (filled != other.filled || bombs != other.bombs) {
        return false;
    }
    for (CellMask rest = bombs; rest != 0; rest &= rest - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(rest));
        if (bombCount[i] != other.bombCount[i]) {
            return false;
        }
    }
    return true;
}

FullLines fullLines(CellMask filled) {
    FullLines lines;
    // A row is full when its byte is 0xFF; a column when all eight rows share its bit.
    CellMask colsFull = filled;
    for (int shift = 8; shift < 64; shift *= 2) {
        colsFull &= colsFull >> shift;
    }
    lines.cols = static_cast<std::uint8_t>(colsFull & kRow0);
    for (int r = 0; r < kSize; ++r) {
        if (((filled >> (r * kSize)) & kRow0) == kRow0) {
            lines.rows |= static_cast<std::uint8_t>(1u << r);
            lines.cells |= rowMask(r);
        }
    }
    for (CellMask rest = lines.cols; rest != 0; rest &= rest - 1) {
        lines.cells |= colMask(std::countr_zero(rest));
    }
    lines.lineCount = std::popcount(lines.rows) + std::popcount(lines.cols);
    return lines;
}

bool fitsAnywhere(CellMask filled, const ShapeMasks& shape) {
    for (int i = 0; i < shape.anchorCount; ++i) {
        if ((shape.at[shape.anchors[static_cast<std::size_t>(i)]] & filled) == 0) {
            return true;
        }
    }
    return false;
}

bool anyFits(CellMask filled, std::span<const ShapeMasks* const> pieces) {
    for (const ShapeMasks* piece : pieces) {
        if (piece != nullptr && fitsAnywhere(filled, *piece)) {
            return true;
        }
    }
    return false;
}

FastDrop commit(FastBoard& board, const ShapeMasks& shape, int cell, bool countDown) {
    FastDrop drop;
    board.filled |= shape.at[static_cast<std::size_t>(cell)];
    drop.lines = fullLines(board.filled);
    drop.gain = lineGain(shape.blockCount, drop.lines.lineCount);
    drop.quiet = drop.lines.lineCount == 0;
    if (!drop.quiet) {
        board.filled &= ~drop.lines.cells;
        board.bombs &= ~drop.lines.cells;
        return drop;
    }
    if (countDown) {
        for (CellMask rest = board.bombs; rest != 0; rest &= rest - 1) {
            const auto i = static_cast<std::size_t>(std::countr_zero(rest));
            --board.bombCount[i];
            if (board.bombCount[i] <= kBombExplosionThreshold) {
                ++drop.explosions;
            }
        }
    }
    return drop;
}

int armBomb(FastBoard& board, int draw) {
    const int candidates = cellCount(board.filled);
    if (candidates == 0) {
        return -1;
    }
    int skip = draw % candidates;
    CellMask rest = board.filled;
    while (skip-- > 0) {
        rest &= rest - 1;
    }
    const int cell = std::countr_zero(rest);
    board.bombs |= cellBit(cell);
    board.bombCount[static_cast<std::size_t>(cell)] = BoardCell::kBombStartCount;
    return cell;
}

} // namespace rules::fast
