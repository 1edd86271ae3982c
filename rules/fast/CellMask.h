#pragma once

#include <bit>
#include <cstdint>

namespace rules::fast {

// The board as 64 bits: bit (row * 8 + col) set = that cell is filled, row 0 at the top,
// so bit 0 is the top-left cell and bit 63 the bottom-right one.
using CellMask = std::uint64_t;

constexpr int kSize = 8;
constexpr CellMask kFullBoard = ~CellMask{0};
constexpr CellMask kRow0 = 0xFFull;
constexpr CellMask kCol0 = 0x0101010101010101ull;
// Every cell but those of the rightmost column (the ones a shift to the right would wrap).
constexpr CellMask kNotLastCol = ~(kCol0 << 7);
constexpr CellMask kNotFirstCol = ~kCol0;

constexpr CellMask cellBit(int row, int col) {
    return CellMask{1} << (row * kSize + col);
}
constexpr CellMask cellBit(int index) {
    return CellMask{1} << index;
}
constexpr CellMask rowMask(int row) {
    return kRow0 << (row * kSize);
}
constexpr CellMask colMask(int col) {
    return kCol0 << col;
}
constexpr int cellCount(CellMask mask) {
    return std::popcount(mask);
}

} // namespace rules::fast
