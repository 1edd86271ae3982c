#pragma once

#include <string>
#include <vector>

// The places a resource root may lie, in the order they are tried.
struct ResourcePlaces {
    // $BROVIK_RESOURCE_ROOT: a developer or a test points the game at another res/ folder.
    std::string override;
    // The folder of the running program, and the paths from it to an installed tree's
    // resources (bin/ beside share/brovik/, Debian's games/ beside share/games/brovik/).
    std::string programDir;
    std::vector<std::string> installedFromProgram;
    // The source tree the program was built from: a build tree runs without installing.
    std::string buildTree;
};

// The first of `places` that holds a res/ folder. An override that holds none is passed over
// with a warning (a stale variable must not keep an installed game from starting); when no place
// holds one, the build tree, whose missing files the start-up check then names.
std::string chooseResourceRoot(const ResourcePlaces& places);

// The places of this program: its environment, its own path (/proc/self/exe, else SDL's base
// path), the layout it was installed with and the source tree it was built from.
ResourcePlaces resourcePlaces();

// Where the game's res/ folder lies: chooseResourceRoot(resourcePlaces()).
std::string resourceRoot();

// Points the engine's file lookup at the resource root and, when `dataDir` is not empty, the
// writable directory at `dataDir`.
void setUpPaths(const std::string& dataDir);
