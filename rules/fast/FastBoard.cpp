/*
 * Copies a game board into bit masks and applies the bomb rules to that copy. The loops over a
 * mask read the lowest set bit with countr_zero and remove it with `rest &= rest - 1`, so they
 * visit just the set cells, in row-major order.
 */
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
            // Skipping empty cells first keeps `bombs` a subset of `filled`.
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

// Counts are compared for bombs alone: a number stored for a cell without a bomb does not make two
// boards differ.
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

int countBombsDown(FastBoard& board) {
    int explosions = 0;
    for (CellMask rest = board.bombs; rest != 0; rest &= rest - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(rest));
        --board.bombCount[i];
        // Bombs that go off stay on the board and are just counted: counts 1 and 3 become 0 and 2,
        // and the result is 1.
        if (board.bombCount[i] <= kBombExplosionThreshold) {
            ++explosions;
        }
    }
    return explosions;
}

int armBomb(FastBoard& board, int draw) {
    const int candidates = cellCount(board.filled);
    if (candidates == 0) {
        return -1;
    }
    // With cells 3, 10 and 20 filled and a draw of 7, 7 % 3 = 1 bit is removed and cell 10 gets
    // the bomb.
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
