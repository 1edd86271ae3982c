#include "tools/brovik/Play.h"

#include "app/AppDelegate.h"
#include "tools/brovik/ResourceRoot.h"

#include "engine/app/WindowRunner.h"

int runPlay(const PlayOptions& options) {
    setUpPaths(options.dataDir);
    eng::WindowOptions window;
    window.widthPx = options.frameWidth;
    window.heightPx = options.frameHeight;
    window.title = AppDelegate::kTitle;
    window.resizable = true;
    window.headless = options.headless;
    window.maxFrames = options.frames;
    AppDelegate app;
    return eng::runWindowed(app, window);
}
