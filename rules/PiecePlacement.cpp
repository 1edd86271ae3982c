/*
 * Measures a shape in one row-major scan, so that the placement rules can work from its anchor
 * block and spans. The result points to the shape without copying it, so the shape must outlive
 * the placement.
 */
#include "rules/PiecePlacement.h"

#include "rules/BrovikPendingTile.h"

#include <algorithm>

namespace rules {

PiecePlacement PiecePlacement::fromShape(const BrovikPendingTile* tile) {
    PiecePlacement p;
    p.shape = tile;
    if (tile == nullptr) {
        return p;
    }
    // Same working values as the on-screen piece: minCol starts at 5, maxCol at 0.
    p.minCol = 5;
    p.maxCol = 0;
    bool anchorFound = false;
    int lastRow = 0;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            if (!tile->hasBlock(r, c)) {
                continue;
            }
            // The first block found lies in the top occupied row, but lower blocks may reach
            // further left: for grid rows "...#." and ".###." the anchor column is 3 and minCol is
            // 1.
            if (!anchorFound) {
                anchorFound = true;
                p.anchorRow = r;
                p.anchorCol = c;
            }
            p.minCol = std::min(p.minCol, c);
            p.maxCol = std::max(p.maxCol, c);
            ++p.blockCount;
            // Rows only rise during the scan, so the last assignment is the lowest occupied row.
            lastRow = r;
        }
    }
    p.colSpan = p.maxCol - p.minCol;
    p.rowSpan = lastRow - p.anchorRow;
    return p;
}

int PiecePlacement::color() const {
    return shape != nullptr ? shape->tileGroup : 0;
}

} // namespace rules
