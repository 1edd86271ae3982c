#include "tools/brovik/Play.h"

#include "app/AppDelegate.h"
#include "screens/game/GameScreen.h"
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
    // The desktop game has the hint key (H); the phone's game does not.
    GameScreen::enableHintKey(true);
    AppDelegate app;
    return eng::runWindowed(app, window);
}
