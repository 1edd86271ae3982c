#pragma once

#include <string>

// Where the game's res/ folder lies: $BROVIK_RESOURCE_ROOT if set, else the source tree the
// program was built from.
std::string resourceRoot();

// Points the engine's file lookup at the resource root and, when `dataDir` is not empty, the
// writable directory at `dataDir`.
void setUpPaths(const std::string& dataDir);
