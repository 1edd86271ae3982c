#pragma once

struct BrovikPendingTile;

namespace rules {

// What the placement rules need of a waiting piece: its shape, where its anchor block sits
// in the shape grid, how far it reaches, and the board cell it last fitted on.
struct PiecePlacement {
    const BrovikPendingTile* shape = nullptr;
    // Grid position of the anchor block: the first block in row-major order.
    int anchorRow = 0;
    int anchorCol = 0;
    // Last occupied grid row minus anchorRow.
    int rowSpan = 0;
    // Rightmost minus leftmost occupied grid column.
    int colSpan = 0;
    int minCol = 0;
    int maxCol = 0;
    int blockCount = 0;
    // Board cell under the anchor block at the last successful hover or drop test.
    int matchRow = 0;
    int matchCol = 0;

    // The measures of a shape; an empty placement (no blocks) for nullptr.
    static PiecePlacement fromShape(const BrovikPendingTile* tile);

    // Points for the drop of this piece: its number of blocks.
    int getScore() const { return blockCount; }
    // Colour of every block: the shape's group.
    int color() const;
};

} // namespace rules
