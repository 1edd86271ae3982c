// The browser's main loop driver: the page's animation frames run the window loop's steps.
#include "engine/app/MainLoopDriver.h"

#include "engine/app/WindowLoop.h"

#include <emscripten.h>

namespace eng {

namespace {

void stepOnce(void* arg) {
    auto* loop = static_cast<WindowLoop*>(arg);
    if (loop->ended()) {
        emscripten_cancel_main_loop();
        return;
    }
    // The browser calls again at the next animation frame: a step that would wait for an
    // event just returns, and the frame costs next to nothing.
    if (loop->step().waitForEventMs) {
        loop->resumeAfterWait();
    }
}

} // namespace

int driveMainLoop(std::unique_ptr<WindowLoop> loop) {
    loop->start();
    // The loop lives as long as the page; the call unwinds the stack and does not return.
    emscripten_set_main_loop_arg(stepOnce, loop.release(), 0, 1);
    return 0;
}

} // namespace eng
