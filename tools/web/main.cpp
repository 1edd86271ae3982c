// The game in a browser page. The page's start-up script (start.js) has already checked for
// WebGL, taken the one-tab lock and loaded the saved data into the data folder; the pictures
// and sounds are in the page's data file under /res.
#include "app/AppDelegate.h"
#include "app/DesktopGame.h"

#include "engine/app/WindowRunner.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/web/BrowserStorage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

// The page says the game could not start instead of showing an empty canvas.
EM_JS(void, brovik_cannot_start, (), { Module.brovikCannotStart(); });

// "?verbose" in the page's address tells more in the browser's console, as --verbose does.
EM_JS(int, brovik_verbose, (),
      { return new URLSearchParams(location.search).has("verbose") ? 1 : 0; });

// Where start.js mounts the browser's storage (kSaveFolder there).
constexpr const char* kSaveFolder = "/saves";

// The window is the canvas, which the page sizes to fill the browser's window.
void fitToCanvas(eng::WindowOptions& window) {
    double width = 0.0;
    double height = 0.0;
    if (emscripten_get_element_css_size("#canvas", &width, &height) == EMSCRIPTEN_RESULT_SUCCESS &&
        width >= 1.0 && height >= 1.0) {
        window.widthPx = static_cast<int>(std::lround(width));
        window.heightPx = static_cast<int>(std::lround(height));
    }
}

} // namespace

int main() {
    eng::log::configure("brovik",
                        brovik_verbose() != 0 ? eng::log::Level::Debug : eng::log::Level::Warning);
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setApplicationName(AppDelegate::kName);
    files.setResourceRoot("/");
    files.setWritablePath(kSaveFolder);
    eng::keepSavesInBrowser();
    // A browser has no app store and no Java side either: it plays as the desktop game does
    // (keyboard play, local leaderboards, the mode shown, no rating prompt).
    enableDesktopGame();

    // The page's canvas; the window runner otherwise tries only drivers of a desktop display.
    setenv("SDL_VIDEODRIVER", "emscripten", 1);
    eng::WindowOptions window;
    window.title = AppDelegate::kTitle;
    window.resizable = true;
    fitToCanvas(window);
    // The page keeps the game for its whole life: the browser runs its frames after main()
    // has gone.
    auto* app = new AppDelegate();
    const int status = eng::runWindowed(*app, window);
    // Only reached when the game could not start (no WebGL context after all).
    brovik_cannot_start();
    return status;
}
