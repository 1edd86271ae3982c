#include "tools/brovik/common/ResourceRoot.h"

#include "app/AppDelegate.h"

#include "engine/platform/FileUtils.h"

#include <cstdlib>

std::string resourceRoot() {
    if (const char* env = std::getenv("BROVIK_RESOURCE_ROOT"); env != nullptr && *env != '\0') {
        return env;
    }
    return BROVIK_RESOURCE_ROOT;
}

void setUpPaths(const std::string& dataDir) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    // The game's data folder, even where a tool reads the settings before the launch.
    files.setApplicationName(AppDelegate::kName);
    files.setResourceRoot(resourceRoot());
    if (!dataDir.empty()) {
        files.setWritablePath(dataDir);
    }
}
