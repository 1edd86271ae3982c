/*
 * Finds the game's resources and points the engine's shared FileUtils at them and, if one is
 * given, at a data directory.
 */
#include "tools/brovik/ResourceRoot.h"

#include "engine/platform/FileUtils.h"

#include <cstdlib>

std::string resourceRoot() {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("BROVIK_RESOURCE_ROOT"); env != nullptr && *env != '\0') {
        return env;
    }
    return BROVIK_RESOURCE_ROOT;
}

void setUpPaths(const std::string& dataDir) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setResourceRoot(resourceRoot());
    if (!dataDir.empty()) {
        files.setWritablePath(dataDir);
    }
}
