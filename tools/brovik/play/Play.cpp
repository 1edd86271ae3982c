/*
 * Runs one windowed game from start to exit status. Paths are set first, then the data directory
 * is locked, and only then are the app and window brought up. After the main loop returns,
 * teardown goes through Shutdown in fixed steps, and its status becomes the result.
 */
#include "tools/brovik/play/Play.h"

#include "app/AppDelegate.h"
#include "app/DesktopGame.h"
#include "tools/brovik/common/DataDirLock.h"
#include "tools/brovik/common/ResourceRoot.h"

#include "engine/app/ExitWatchdog.h"
#include "engine/app/Shutdown.h"
#include "engine/app/WindowRunner.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace {

void reportNoDisplay() {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY is reported like an unset one.
    const std::string why = display == nullptr || *display == '\0'
                                ? std::string("DISPLAY is not set")
                                : "cannot open DISPLAY=" + std::string(display);
    std::cerr << eng::log::programName() << ": no display to open the window on (" << why
              << "); use --headless to run without a window\n";
}

} // namespace

#include <iostream>

int runPlay(const PlayOptions& options) {
    // Before SDL starts, so that its own signal handlers stay out.
    eng::exit_watchdog::install();
    // Must precede the lock, which is taken on the engine's writable directory as set here.
    setUpPaths(options.dataDir);
    // Held in a local until the function returns, so the directory stays locked through both
    // shutdown steps.
    const auto lock = lockDataDirectory("brovik", std::cerr);
    if (!lock) {
        return 2;
    }
    eng::WindowOptions window;
    window.widthPx = options.frameWidth;
    window.heightPx = options.frameHeight;
    window.title = AppDelegate::kTitle;
    window.resizable = true;
    window.headless = options.headless;
    window.maxFrames = options.frames;
    // The two flags encode three choices: Software sets the first, Automatic the second, and Gpu
    // leaves both false.
    window.software = options.renderer == PlayOptions::Renderer::Software;
    window.automaticRenderer = options.renderer == PlayOptions::Renderer::Automatic;
    enableDesktopGame();
    auto app = std::make_unique<AppDelegate>();
    const int status = eng::runWindowed(*app, window);
    // Only adds an explanation; the status still goes on to the shutdown below.
    if (status == eng::kNoDisplayStatus) {
        reportNoDisplay();
    }
    eng::Shutdown shutdown(status);
    // The app goes first, while the Director still exists; the next step then destroys the scenes,
    // renderer and window.
    shutdown.step("the game and its sound closed", [&app] { app.reset(); });
    shutdown.step("scenes, renderer and window destroyed", [] { eng::Director::resetInstance(); });
    return shutdown.status();
}
