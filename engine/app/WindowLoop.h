#pragma once

#include "engine/app/FullScreenKey.h"
#include "engine/app/IdleDetector.h"
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <optional>

namespace eng {

class Application;
class Director;

// The frame loop of one window, as a step function: each step handles the queued window
// events and runs at most one frame. A step never sleeps; the platform's main loop driver
// (MainLoopDriver.h) decides how the time between steps passes: the desktop sleeps to the
// next frame and, while idle, until the next event; a browser runs one step per animation
// frame and an idle step costs nothing.
class WindowLoop {
public:
    // `maxFrames`: end after this many frames (WindowOptions::maxFrames).
    WindowLoop(Application& app, std::optional<long> maxFrames);

    // What a step asks of the driver before the next one.
    struct Step {
        // Nothing changes until an event comes: wait for one, at most this long, then call
        // resumeAfterWait(). Empty: step again when the next frame is due.
        std::optional<Uint32> waitForEventMs;
    };

    // Call once before the first step.
    void start();
    Step step();
    // After a wait the step asked for: the next frame advances by one interval, whatever the
    // wait's length, which says nothing about the game's time.
    void resumeAfterWait() { restartClock(); }

    bool ended() const;
    // Seconds until the next frame is due (negative when it is late).
    double timeToNextFrame() const;

private:
    double interval() const;
    bool counting() const { return maxFrames_.has_value(); }

    // Handles every queued event; whether there was any.
    bool pollEvents();
    void handle(const SDL_Event& event);
    // F11 and Alt+Enter: full screen on and off. True if the event was one of them.
    bool toggleFullScreen(const SDL_Event& event);
    // Full screen on or off by moving and sizing the window, for a display without a window
    // manager.
    void switchFullScreenByHand(SDL_Window* window);
    void syncViewToWindow();
    // What the window shows is no longer the last frame: the next is drawn and shown whole.
    void forgetWindowPicture();
    void runFrame(bool inputArrived);
    void countFrame();
    void restartClock();

    Application& app_;
    Director& director_;
    std::optional<long> maxFrames_;
    long frames_ = 0;
    SdlInput input_;
    IdleDetector idle_;
    FullScreenKeys fullScreenKeys_;
    // Where the window was before a full screen made by hand; empty when there is none.
    std::optional<SDL_Rect> windowedBounds_;
    bool inBackground_ = false;
    double lastFrame_ = 0.0;
    double nextFrame_ = 0.0;
};

} // namespace eng
