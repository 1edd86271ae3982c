#pragma once

class PendingTileManager;

namespace eng {
class Node;
}

// The process environment record: the shape catalogue, stored once at launch, and a slot for
// each running game screen (set by the screen while it exists; nothing reads them).
struct gEnvObj {
    PendingTileManager* tileManager = nullptr;
    eng::Node* gameLayer = nullptr;
    eng::Node* bombGameLayer = nullptr;
};

// Points at the one environment record of the process.
extern gEnvObj* gEnv;
