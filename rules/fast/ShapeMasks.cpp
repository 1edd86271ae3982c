/*
 * Works out in advance where each shape can lie, so that a fit test need not walk its blocks.
 * fromShape tries the anchor on all 64 cells; shapeMasks returns the result from a table of the
 * catalogue, built on first use, or from a locked list for other shapes. Both keep their entries
 * at fixed addresses until the process ends, so callers may hold the pointers and compare them.
 */
#include "rules/fast/ShapeMasks.h"

#include "rules/Board.h"
#include "rules/BrovikPendingTile.h"
#include "rules/PendingTileManager.h"
#include "rules/PiecePlacement.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace rules::fast {

ShapeMasks ShapeMasks::fromShape(const BrovikPendingTile& tile) {
    ShapeMasks masks;
    masks.group = tile.tileGroup;
    masks.index = tile.tileIndex;
    const PiecePlacement piece = PiecePlacement::fromShape(&tile);
    masks.blockCount = piece.blockCount;
    // Without this return an empty shape would count as inside on every cell, with mask 0; now it
    // has no placement at all.
    if (piece.blockCount == 0) {
        return masks;
    }
    for (int row = 0; row < kSize; ++row) {
        for (int col = 0; col < kSize; ++col) {
            CellMask covered = 0;
            bool inside = true;
            for (int gr = 0; gr < 5 && inside; ++gr) {
                for (int gc = 0; gc < 5 && inside; ++gc) {
                    if (!tile.hasBlock(gr, gc)) {
                        continue;
                    }
                    // Shifts the grid so that the anchor block lands on (row, col). With the
                    // anchor at grid (2, 1) and board cell (4, 6), the block at grid (2, 3) lands
                    // on (4, 8), outside, and the placement is rejected.
                    const int br = row + gr - piece.anchorRow;
                    const int bc = col + gc - piece.anchorCol;
                    inside = Board::isInside(br, bc);
                    // cellBit needs coordinates on the board: column 8 would set a bit in the next
                    // row.
                    if (inside) {
                        covered |= cellBit(br, bc);
                    }
                }
            }
            if (inside) {
                const int cell = row * kSize + col;
                const auto n = static_cast<std::size_t>(masks.anchorCount++);
                masks.at[static_cast<std::size_t>(cell)] = covered;
                masks.anchors[n] = static_cast<std::uint8_t>(cell);
                masks.placements[n] = covered;
            }
        }
    }
    return masks;
}

namespace {

struct CatalogueMasks {
    PendingTileManager catalogue;
    std::vector<std::vector<ShapeMasks>> groups;

    // Keeps the nesting of the catalogue, so groups[g][i] holds the masks of
    // catalogue.groups()[g][i].
    CatalogueMasks() {
        catalogue.build();
        for (const auto& group : catalogue.groups()) {
            std::vector<ShapeMasks>& out = groups.emplace_back();
            for (const BrovikPendingTile& tile : group) {
                out.push_back(ShapeMasks::fromShape(tile));
            }
        }
    }
};

// The local static is built once even when threads arrive together, and is const afterwards, so
// reading it needs no lock.
const CatalogueMasks& catalogueMasks() {
    static const CatalogueMasks table;
    return table;
}

} // namespace

const ShapeMasks& shapeMasks(const BrovikPendingTile& tile) {
    const CatalogueMasks& table = catalogueMasks();
    const auto g = static_cast<std::size_t>(tile.tileGroup);
    const auto i = static_cast<std::size_t>(tile.tileIndex);
    if (tile.tileGroup >= 0 && tile.tileIndex >= 0 && g < table.groups.size() &&
        i < table.groups[g].size()) {
        const BrovikPendingTile& known = table.catalogue.groups()[g][i];
        // A shape built elsewhere may carry the group and index of a catalogue shape but another
        // grid, and must not get that shape's masks.
        if (std::memcmp(known.grid, tile.grid, sizeof known.grid) == 0) {
            return table.groups[g][i];
        }
    }
    // A shape of its own (tests build some): computed once and kept for the process.
    static std::mutex lock;
    // A deque, because emplace_back leaves references to its elements valid; a vector could move
    // them and break those already returned.
    static std::deque<std::pair<BrovikPendingTile, ShapeMasks>> others;
    const std::lock_guard<std::mutex> hold(lock);
    for (const auto& [shape, masks] : others) {
        if (shape.tileGroup == tile.tileGroup && shape.tileIndex == tile.tileIndex &&
            std::memcmp(shape.grid, tile.grid, sizeof shape.grid) == 0) {
            return masks;
        }
    }
    return others.emplace_back(tile, ShapeMasks::fromShape(tile)).second;
}

} // namespace rules::fast
