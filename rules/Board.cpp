/*
 * Checks the rules a board's cells must keep, and builds a self-owned board whose cells start out
 * meeting them.
 */
#include "rules/Board.h"

namespace rules {

bool Board::isConsistent() const {
    for (int i = 0; i < kCellCount; ++i) {
        // Tested first, because cell(i) dereferences the pointer.
        if (!hasCell(i)) {
            return false;
        }
        const BoardCell& c = cell(i);
        if (c.row * kSize + c.col != i) {
            return false;
        }
        if (c.isFilled && c.isTips) {
            return false;
        }
        if (c.isBomb && !c.isFilled) {
            return false;
        }
        if (c.myColor < BoardCell::kEmptyColor || c.myColor > 8) {
            return false;
        }
    }
    return true;
}

PlainBoard::PlainBoard() {
    for (int i = 0; i < Board::kCellCount; ++i) {
        // Index 19 becomes row 2, column 3. The board gets a raw pointer; cells_ keeps ownership.
        cells_[static_cast<std::size_t>(i)] =
            std::make_unique<BoardCell>(i / Board::kSize, i % Board::kSize);
        board_.setCell(i, cells_[static_cast<std::size_t>(i)].get());
    }
}

} // namespace rules
