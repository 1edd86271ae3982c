/*
 * Steps the loop on the calling thread until the director ends or a quit signal is seen, sleeping
 * as each step asks.
 */
#include "engine/app/MainLoopDriver.h"

#include "engine/app/ExitWatchdog.h"
#include "engine/app/WindowLoop.h"
#include "engine/director/Director.h"

#include <SDL.h>

#include <cmath>

namespace eng {

int driveMainLoop(std::unique_ptr<WindowLoop> loop) {
    loop->start();
    while (!loop->ended()) {
        if (exit_watchdog::quitSignal() != 0) {
            Director::getInstance().end();
            break;
        }
        const double rest = loop->timeToNextFrame();
        if (rest > 0.0) {
            // Rounded down, so the rounding never makes a frame late: 16.7 ms left sleeps for 16.
            SDL_Delay(static_cast<Uint32>(std::floor(rest * 1000.0)));
        }
        const WindowLoop::Step step = loop->step();
        if (step.waitForEventMs && !loop->ended()) {
            // The event stays queued for the next step.
            SDL_WaitEventTimeout(nullptr, static_cast<int>(*step.waitForEventMs));
            // Without this the time spent waiting would count as a stall.
            loop->resumeAfterWait();
        }
    }
    return 0;
}

} // namespace eng
