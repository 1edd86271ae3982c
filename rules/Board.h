#pragma once

#include "rules/BoardCell.h"

#include <array>
#include <memory>

namespace rules {

// The 8 x 8 board as the rules see it: 64 cells in row-major order (index = row * 8 + col),
// row 0 at the top. The cells belong to someone else (the game screen's cell sprites, or a
// PlainBoard); the board only points at them.
class Board {
public:
    static constexpr int kSize = 8;
    static constexpr int kCellCount = kSize * kSize;

    Board() = default;
    explicit Board(const std::array<BoardCell*, kCellCount>& cells) : cells_(cells) {}
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    void setCell(int index, BoardCell* cell) { cells_[static_cast<std::size_t>(index)] = cell; }
    // A position may be empty while a screen rebuilds its cells.
    bool hasCell(int index) const { return cells_[static_cast<std::size_t>(index)] != nullptr; }
    BoardCell& cell(int index) const { return *cells_[static_cast<std::size_t>(index)]; }
    BoardCell& cell(int row, int col) const { return cell(row * kSize + col); }

    static bool isInside(int row, int col) {
        return row >= 0 && row < kSize && col >= 0 && col < kSize;
    }

    // Every position holds a cell that knows its place; a filled cell is never marked, a
    // bomb is always filled and a colour is -1 or a picture number 0..8.
    bool isConsistent() const;

private:
    std::array<BoardCell*, kCellCount> cells_{};
};

// A board that owns 64 plain cells: the board of tests, tools and benchmarks.
class PlainBoard {
public:
    PlainBoard();
    PlainBoard(const PlainBoard&) = delete;
    PlainBoard& operator=(const PlainBoard&) = delete;

    Board& board() { return board_; }
    const Board& board() const { return board_; }

private:
    std::array<std::unique_ptr<BoardCell>, Board::kCellCount> cells_;
    Board board_;
};

} // namespace rules
