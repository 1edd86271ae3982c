#include "engine/app/WindowLoop.h"

#include "engine/app/Application.h"
#include "engine/app/FullScreenKey.h"
#include "engine/app/WindowManagerCheck.h"
#include "engine/app/WindowPicture.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// After a stall (a dragged window, a slow disk) the next frame advances by at most this many
// frame intervals, so animations slow down for a moment instead of jumping to their end.
constexpr double kMaxFramesPerStep = 4.0;
// How long an idle or stopped loop sleeps before it looks at the director again when no
// event comes.
constexpr Uint32 kIdleWaitMs = 200;

double nowSeconds() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

Uint32 toMilliseconds(double seconds) {
    return static_cast<Uint32>(std::max(0.0, std::floor(seconds * 1000.0)));
}

} // namespace

WindowLoop::WindowLoop(Application& app, std::optional<long> maxFrames)
    : app_(app), director_(Director::getInstance()), maxFrames_(maxFrames) {}

double WindowLoop::interval() const {
    return director_.getAnimationInterval();
}

bool WindowLoop::ended() const {
    return director_.hasEnded();
}

double WindowLoop::timeToNextFrame() const {
    return nextFrame_ - nowSeconds();
}

void WindowLoop::start() {
    if (maxFrames_ && *maxFrames_ <= 0) {
        director_.end();
    }
    restartClock();
}

WindowLoop::Step WindowLoop::step() {
    const bool inputArrived = pollEvents();
    if (director_.hasEnded()) {
        return {};
    }
    syncViewToWindow();
    if (!director_.isAnimating()) {
        // The frame loop is stopped: nothing to draw until it starts again. A counted run
        // counts these frames too, so that it always finishes.
        idle_.reset();
        if (counting()) {
            countFrame();
            return {toMilliseconds(interval())};
        }
        return {kIdleWaitMs};
    }
    if (!inputArrived && idle_.isIdle() && !counting()) {
        return {kIdleWaitMs};
    }
    runFrame(inputArrived);
    return {};
}

bool WindowLoop::pollEvents() {
    bool any = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        any = true;
        handle(event);
    }
    return any;
}

bool WindowLoop::toggleFullScreen(const SDL_Event& event) {
    const FullScreenKey key = fullScreenKeys_.take(event);
    const Renderer* renderer = director_.getRenderer();
    if (key == FullScreenKey::Press && renderer != nullptr) {
        SDL_Window* window = renderer->sdlWindow();
        if (windowedBounds_ || !windowManagerRunning(window)) {
            switchFullScreenByHand(window);
        } else {
            const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
            log::debug("window: full screen %s", full ? "off" : "on");
            if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
                log::warning("window: cannot %s full screen (%s)", full ? "leave" : "enter",
                             SDL_GetError());
            }
        }
        forgetWindowPicture();
    }
    return key != FullScreenKey::None;
}

void WindowLoop::switchFullScreenByHand(SDL_Window* window) {
    // Without a window manager nobody acts on SDL's full-screen request, yet SDL would take
    // the display's size for the window's: the window is moved and sized itself instead, so
    // the game is always laid out for the size the window has.
    if (windowedBounds_) {
        log::debug("window: full screen off (no window manager)");
        const SDL_Rect back = *windowedBounds_;
        windowedBounds_.reset();
        SDL_SetWindowSize(window, back.w, back.h);
        SDL_SetWindowPosition(window, back.x, back.y);
        return;
    }
    SDL_Rect display{};
    const int index = SDL_GetWindowDisplayIndex(window);
    if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0) {
        log::warning("window: cannot enter full screen (%s)", SDL_GetError());
        return;
    }
    SDL_Rect windowed{};
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.w, &windowed.h);
    windowedBounds_ = windowed;
    log::debug("window: full screen on (no window manager): %dx%d", display.w, display.h);
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
}

void WindowLoop::handle(const SDL_Event& event) {
    if (spoilsWindowPicture(event)) {
        forgetWindowPicture();
    }
    if (toggleFullScreen(event)) {
        return;
    }
    View* view = director_.getView();
    if (view == nullptr) {
        // The app took the view away: nothing to map input with, but closing still works.
        if (event.type == SDL_QUIT) {
            director_.end();
        }
        return;
    }
    switch (input_.handle(event, *view, director_.getEventDispatcher())) {
    case SdlInput::WindowEvent::Quit:
        director_.end();
        break;
    case SdlInput::WindowEvent::EnteredBackground:
        // Minimising and the platform's own notice may both come; the app hears it once.
        if (!inBackground_) {
            inBackground_ = true;
            app_.applicationDidEnterBackground();
        }
        break;
    case SdlInput::WindowEvent::EnteredForeground:
        if (inBackground_) {
            inBackground_ = false;
            app_.applicationWillEnterForeground();
        }
        break;
    case SdlInput::WindowEvent::Resized:
        syncViewToWindow();
        break;
    case SdlInput::WindowEvent::None:
        break;
    }
}

void WindowLoop::forgetWindowPicture() {
    director_.forgetShownFrame();
    idle_.reset();
}

void WindowLoop::syncViewToWindow() {
    View* view = director_.getView();
    Renderer* renderer = director_.getRenderer();
    if (view == nullptr || renderer == nullptr) {
        return;
    }
    const Size window = renderer->outputSizePixels();
    if (window.width <= 0.0f || window.height <= 0.0f || window == view->getFrameSize()) {
        return;
    }
    view->setFrameSize(window);
    app_.applicationDidResizeView();
    director_.viewResized();
    idle_.reset();
}

void WindowLoop::runFrame(bool inputArrived) {
    const double now = nowSeconds();
    const double dt = std::clamp(now - lastFrame_, 0.0, kMaxFramesPerStep * interval());
    lastFrame_ = now;
    // Frames keep to the interval on average; after falling behind, the loop does not try to
    // catch up with a burst.
    nextFrame_ = std::max(nextFrame_ + interval(), now);
    director_.mainLoop(static_cast<float>(dt));
    // Exact: equal versions are equal pictures, draw by draw.
    idle_.frameDone(inputArrived, director_.isIdle(), director_.getFrameStats().pictureVersion);
    countFrame();
}

void WindowLoop::countFrame() {
    if (maxFrames_ && ++frames_ >= *maxFrames_) {
        director_.end();
    }
}

void WindowLoop::restartClock() {
    const double now = nowSeconds();
    lastFrame_ = now - interval();
    nextFrame_ = now;
}

} // namespace eng
