/*
 * Decides which folder the game reads its resources from and passes it to the engine.
 * resourcePlaces() gathers the candidates from the environment, the program's location and
 * build-time macros, and chooseResourceRoot() tests them on disk. setUpPaths() stores the outcome
 * in the shared FileUtils instance, so it must run before anything that relies on those paths.
 */
#include "tools/brovik/common/ResourceRoot.h"

#include "app/AppDelegate.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// An empty root is refused first, since it would otherwise test "res" in the current directory.
// With the error code, a failed lookup counts as false instead of throwing.
bool holdsResources(const fs::path& root) {
    std::error_code ec;
    return !root.empty() && fs::is_directory(root / "res", ec);
}

std::string programDir() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute()) {
        return self.parent_path().string();
    }
    // Elsewhere SDL knows the program's folder (ends with a slash).
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return {};
    }
    // Copied before SDL_free, because SDL hands over a buffer that the caller must release.
    std::string dir(base);
    SDL_free(base);
    return dir;
}

} // namespace

std::string chooseResourceRoot(const ResourcePlaces& places) {
    if (!places.override.empty()) {
        if (holdsResources(places.override)) {
            return places.override;
        }
        eng::log::warning("BROVIK_RESOURCE_ROOT=%s holds no res/ folder and is not used",
                          places.override.c_str());
    }
    if (!places.programDir.empty()) {
        for (const std::string& relative : places.installedFromProgram) {
            // From /usr/bin, "../share/games/brovik" becomes /usr/share/games/brovik. This works
            // on the text alone, so the folder need not exist yet.
            const fs::path installed = (fs::path(places.programDir) / relative).lexically_normal();
            if (holdsResources(installed)) {
                return installed.string();
            }
        }
    }
    return places.buildTree;
}

ResourcePlaces resourcePlaces() {
    ResourcePlaces places;
    if (const char* env = std::getenv("BROVIK_RESOURCE_ROOT"); env != nullptr) {
        places.override = env;
    }
    places.programDir = programDir();
    places.installedFromProgram = {BROVIK_RESOURCES_FROM_PROGRAM, "../share/games/brovik"};
    places.buildTree = BROVIK_RESOURCE_ROOT;
    return places;
}

std::string resourceRoot() {
    return chooseResourceRoot(resourcePlaces());
}

void setUpPaths(const std::string& dataDir) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    // The game's data folder, even where a tool reads the settings before the launch.
    files.setApplicationName(AppDelegate::kName);
    files.setResourceRoot(resourceRoot());
    // With an empty dataDir the engine keeps the writable path it already has.
    if (!dataDir.empty()) {
        files.setWritablePath(dataDir);
    }
}
