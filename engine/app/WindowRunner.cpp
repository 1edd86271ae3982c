#include "engine/app/WindowRunner.h"

#include "engine/app/Application.h"
#include "engine/app/DisplayWatch.h"
#include "engine/app/ExitWatchdog.h"
#include "engine/app/FullScreenKey.h"
#include "engine/app/IdleDetector.h"
#include "engine/app/WindowPlacement.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/input/SdlInput.h"
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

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

// The video drivers that show a window to someone, in the order they are tried. Only those
// whose display the environment names are tried (a Wayland probe without a session prints
// its own complaint); KMSDRM, the bare console, comes last.
std::string displayDrivers() {
    std::string drivers;
    if (std::getenv("WAYLAND_DISPLAY") != nullptr) {
        drivers += "wayland,";
    }
    if (std::getenv("DISPLAY") != nullptr) {
        drivers += "x11,";
    }
    return drivers + "KMSDRM";
}

enum class VideoStart { Started, NoDisplay, Failed };

// GL attributes only take effect once video runs and before the GL context exists.
VideoStart startVideo(bool headless) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return VideoStart::Started;
    }
    const bool chosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    if (!chosen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, headless ? "offscreen" : displayDrivers().c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::debug("window: no video driver started (%s)", SDL_GetError());
        return headless || chosen ? VideoStart::Failed : VideoStart::NoDisplay;
    }
    return VideoStart::Started;
}

void applyContextAttributes(const ContextAttributes& attributes) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencilBits);
    const int samples = std::max(0, attributes.multisamplingCount);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

// The usable area of the display the window opens on; empty if SDL cannot tell.
PixelRect usableDisplayArea() {
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0) {
        return {};
    }
    return {area.x, area.y, area.w, area.h};
}

// A window larger than the display is scaled down (keeping its shape) and placed wholly on
// it, decorations included once the window manager tells their size.
void keepOnDisplay(SDL_Window* window) {
    const PixelRect usable = usableDisplayArea();
    WindowBorders borders;
    if (SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom,
                                 &borders.right) != 0) {
        borders = {};
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const PixelRect placed = placeWindow(w, h, usable, borders);
    if (placed.width != w || placed.height != h) {
        SDL_SetWindowSize(window, placed.width, placed.height);
    }
    if (usable.width > 0) {
        SDL_SetWindowPosition(window, placed.x, placed.y);
    }
}

std::unique_ptr<Renderer> openWindow(const WindowOptions& options) {
    RendererOptions rendererOptions;
    rendererOptions.headless = options.headless;
    rendererOptions.widthPx = options.widthPx;
    rendererOptions.heightPx = options.heightPx;
    if (!options.headless) {
        const PixelRect placed =
            placeWindow(options.widthPx, options.heightPx, usableDisplayArea());
        if (placed.width != options.widthPx || placed.height != options.heightPx) {
            log::info("window: %dx%d does not fit on the display; opening %dx%d", options.widthPx,
                      options.heightPx, placed.width, placed.height);
        }
        rendererOptions.widthPx = placed.width;
        rendererOptions.heightPx = placed.height;
    }
    rendererOptions.title = options.title;
    rendererOptions.resizable = options.resizable;
    rendererOptions.software = options.software;
    return Renderer::create(rendererOptions);
}

// The frame loop of one run.
class WindowLoop {
public:
    WindowLoop(Application& app, const WindowOptions& options)
        : app_(app), director_(Director::getInstance()), maxFrames_(options.maxFrames) {}

    int run();

private:
    double interval() const { return director_.getAnimationInterval(); }
    bool counting() const { return maxFrames_.has_value(); }

    // Handles every queued event; whether there was any.
    bool pollEvents();
    void handle(const SDL_Event& event);
    // F11 and Alt+Enter: full screen on and off. True if the event was one of them.
    bool toggleFullScreen(const SDL_Event& event);
    // Sleeps until an event is queued (it stays queued) or `ms` have passed.
    static void waitForEvent(Uint32 ms) { SDL_WaitEventTimeout(nullptr, static_cast<int>(ms)); }
    void syncViewToWindow();
    void runFrame(bool inputArrived);
    void countFrame();
    // The next frame advances by one interval and runs without waiting: used after sleeps,
    // whose length says nothing about the game's time.
    void restartClock();

    Application& app_;
    Director& director_;
    std::optional<long> maxFrames_;
    long frames_ = 0;
    SdlInput input_;
    IdleDetector idle_;
    bool inBackground_ = false;
    double lastFrame_ = 0.0;
    double nextFrame_ = 0.0;
};

int WindowLoop::run() {
    if (maxFrames_ && *maxFrames_ <= 0) {
        director_.end();
    }
    restartClock();
    while (!director_.hasEnded()) {
        if (exit_watchdog::quitSignal() != 0) {
            director_.end();
            break;
        }
        const double rest = nextFrame_ - nowSeconds();
        if (rest > 0.0) {
            SDL_Delay(toMilliseconds(rest));
        }
        const bool inputArrived = pollEvents();
        if (director_.hasEnded()) {
            break;
        }
        syncViewToWindow();
        if (!director_.isAnimating()) {
            idle_.reset();
            waitForEvent(counting() ? toMilliseconds(interval()) : kIdleWaitMs);
            if (counting()) {
                countFrame();
            }
            restartClock();
            continue;
        }
        if (!inputArrived && idle_.isIdle() && !counting()) {
            waitForEvent(kIdleWaitMs);
            restartClock();
            continue;
        }
        runFrame(inputArrived);
    }
    return 0;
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
    const FullScreenKey key = fullScreenKey(event);
    const Renderer* renderer = director_.getRenderer();
    if (key == FullScreenKey::Press && renderer != nullptr) {
        SDL_Window* window = renderer->sdlWindow();
        const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
        log::debug("window: full screen %s", full ? "off" : "on");
        if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            log::warning("window: cannot %s full screen (%s)", full ? "leave" : "enter",
                         SDL_GetError());
        }
    }
    return key != FullScreenKey::None;
}

void WindowLoop::handle(const SDL_Event& event) {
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
    const Renderer* renderer = director_.getRenderer();
    idle_.frameDone(inputArrived, director_.isIdle(),
                    renderer != nullptr ? renderer->frameChecksum() : 0);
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

} // namespace

int runWindowed(Application& app, const WindowOptions& options) {
    switch (startVideo(options.headless)) {
    case VideoStart::Started:
        break;
    case VideoStart::NoDisplay:
        return kNoDisplayStatus;
    case VideoStart::Failed:
        log::error("window: no video (%s)", SDL_GetError());
        return 1;
    }
    const ContextAttributes attributes = app.contextAttributes();
    if (!options.software) {
        applyContextAttributes(attributes);
    }
    // A click that focuses the window also counts as a touch.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    std::unique_ptr<Renderer> renderer = openWindow(options);
    if (!renderer && !options.software) {
        // The context may refuse the attributes asked for; a plain one will do.
        SDL_GL_ResetAttributes();
        renderer = openWindow(options);
    }
    if (!renderer) {
        log::error("window: cannot open the window (%s)", SDL_GetError());
        return 1;
    }
    if (!options.headless) {
        keepOnDisplay(renderer->sdlWindow());
    }
    watchDisplayConnection();
    log::debug("window: %s video, %s renderer", SDL_GetCurrentVideoDriver(),
               renderer->backendName().c_str());
    Director& director = Director::getInstance();
    const Size frame = renderer->outputSizePixels();
    director.setRenderer(std::move(renderer));
    // The launch reads the visible size, so the view must know the window's size by then.
    if (View* view = director.getView()) {
        view->setFrameSize(frame);
    } else {
        director.setView(std::make_unique<View>(frame, options.title));
    }
    if (!app.applicationDidFinishLaunching()) {
        log::error("window: the game did not launch");
        return 1;
    }
    WindowLoop loop(app, options);
    return loop.run();
}

} // namespace eng
