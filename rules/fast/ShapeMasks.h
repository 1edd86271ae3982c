#pragma once

#include "rules/fast/CellMask.h"

#include <array>
#include <cstdint>

struct BrovikPendingTile;

namespace rules::fast {

// Every placement of one shape as a mask: at[cell] holds the cells the shape covers with its
// anchor block on that board cell, or 0 where some block would leave the board. The fit test
// is then one AND. Example: the horizontal bar of three (anchor on its left block) at cell
// (7, 5) covers bits 61..63; at (7, 6) it would leave the board, so at[62] is 0.
struct ShapeMasks {
    std::array<CellMask, 64> at{};
    // Anchor cells whose placement lies inside the board, in row-major order, and the cells
    // each of them covers (placements[i] == at[anchors[i]]): the no-fit test reads these in a
    // row.
    std::array<std::uint8_t, 64> anchors{};
    std::array<CellMask, 64> placements{};
    int anchorCount = 0;
    int blockCount = 0;
    int group = 0;
    int index = 0;

    static ShapeMasks fromShape(const BrovikPendingTile& tile);
};

// The masks of a catalogue shape, from a table built once for the 30 shapes of the game
// (looked up by the shape's group and index). Shapes outside the table are computed anew.
const ShapeMasks& shapeMasks(const BrovikPendingTile& tile);

} // namespace rules::fast
