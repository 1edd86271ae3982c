/*
 * Fills a shape's grid element by element, since built-in arrays cannot be assigned.
 */
#include "rules/BrovikPendingTile.h"

void BrovikPendingTile::setGrid(const int source[5][5]) {
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            grid[r][c] = source[r][c];
        }
    }
}
