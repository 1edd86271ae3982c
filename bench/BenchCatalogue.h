#pragma once

#include "rules/PendingTileManager.h"

// The shape catalogue of a benchmark program, built once, as the game builds it at launch.
inline PendingTileManager& benchCatalogue() {
    static PendingTileManager* c = [] {
        auto* m = new PendingTileManager(); // lives for the whole program, like the game's
        m->build();
        return m;
    }();
    return *c;
}
