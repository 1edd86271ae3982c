#pragma once

namespace rules {

// Colour value of a piece: its group number 0..11 in the shape catalogue.
using eTileColorType = int;

} // namespace rules

// One piece shape of the catalogue: a 5 x 5 grid of blocks plus its identity
// (group, index). Plain value; the catalogue owns every record for the life of the process.
struct BrovikPendingTile {
    int grid[5][5] = {};
    rules::eTileColorType tileGroup = 0;
    int tileIndex = 0;

    // Copies a 5 x 5 grid into this shape; the identity stays as it is.
    void setGrid(const int source[5][5]);

    // Any value above 0 is a block.
    bool hasBlock(int row, int col) const { return grid[row][col] > 0; }
};
