#pragma once

class PendingTileManager;
class BrovikGameLayer;
class BrovikBombGameLayer;

// The process environment record: the shape catalogue, stored once at launch, and a slot for
// each running game screen (set by the screen while it exists; nothing reads them).
struct gEnvObj {
    PendingTileManager* tileManager = nullptr;
    BrovikGameLayer* gameLayer = nullptr;
    BrovikBombGameLayer* bombGameLayer = nullptr;
};

// Points at the one environment record of the process.
extern gEnvObj* gEnv;
