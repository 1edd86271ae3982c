#pragma once

#include "rules/fast/CellMask.h"

#include <array>
#include <cstdint>
#include <span>

namespace rules {
class Board;
}

namespace rules::fast {

struct ShapeMasks;

// The rule state of a board in a few words: which cells are filled, which filled cells are
// bombs and their counts. What a bot searches on; the game's own Board stays the one of
// record, and a FastBoard is read from it (fromBoard) before each decision.
struct FastBoard {
    CellMask filled = 0;
    CellMask bombs = 0; // always a subset of filled
    std::array<std::int8_t, 64> bombCount{};

    static FastBoard fromBoard(const Board& board);
    bool operator==(const FastBoard& other) const;
};

// Completed rows and columns of a board: bit r of `rows` for row r, bit c of `cols` for
// column c, and the union of their cells. Example: a board whose row 3 and column 5 are
// full gives rows 0b1000, cols 0b100000, 15 cells and lineCount 2.
struct FullLines {
    std::uint8_t rows = 0;
    std::uint8_t cols = 0;
    CellMask cells = 0;
    int lineCount = 0;
};
inline FullLines fullLines(CellMask filled);

// The fit test with nothing marked: the shape with its anchor block on board cell `cell`
// lies inside the board on free cells only.
inline bool fits(CellMask filled, const ShapeMasks& shape, int cell);
// Whether the shape fits with its anchor on any of the 64 cells.
inline bool fitsAnywhere(CellMask filled, const ShapeMasks& shape);
// Whether any of the waiting pieces fits somewhere (false for none): the game goes on.
inline bool anyFits(CellMask filled, std::span<const ShapeMasks* const> pieces);

// What one drop did on a fast board.
struct FastDrop {
    FullLines lines;
    int gain = 0;       // 10 c + 50 L (L + 1)
    int explosions = 0; // bombs that reached 0 (bomb game, quiet drops only)
    bool quiet = false; // the drop completed no line
};

// Commits a placement that fits: fills its cells, clears the completed lines (bombs in them
// go too) and scores the drop. With countDown set (the bomb game) a quiet drop counts every
// bomb down; arming a new bomb needs a random draw and is left to armBomb.
inline FastDrop commit(FastBoard& board, const ShapeMasks& shape, int cell, bool countDown);
// The bomb count-down of a quiet drop: every bomb one lower; the bombs that reached 0.
int countBombsDown(FastBoard& board);

// Arms a bomb on the filled cell number draw % (filled cells), counted in row-major order
// (a bomb already there starts again at 9). Returns the cell, or -1 when none is filled.
int armBomb(FastBoard& board, int draw);

// The bomb step after a quiet drop has been committed (with countDown): raises the quiet
// counter and, on every multiple of 5, arms a bomb with the next draw. Returns the armed cell
// or -1. Same counter rules as the game: 0 after an arming, 4 after one that found no cell.
template <class Draw>
int quietDropArming(FastBoard& board, int& quietMoveCount, Draw&& draw);

} // namespace rules::fast

#include "rules/fast/FastBoard.inl"
