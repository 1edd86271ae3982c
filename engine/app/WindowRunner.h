#pragma once

#include <optional>
#include <string>

namespace eng {

class Application;

// How the desktop window opens and how long it runs.
struct WindowOptions {
    int widthPx = 540;
    int heightPx = 960;
    std::string title;
    bool resizable = true;
    // A hidden window on the offscreen video driver (unless SDL_VIDEODRIVER names another):
    // no display needed.
    bool headless = false;
    // SDL's software renderer: the same pixels everywhere; it redraws and sends only what
    // changed.
    bool software = false;
    // Unless `software`: the accelerated renderer where a GPU draws for it, the software one
    // where its GL driver rasterises on the CPU (RendererOptions::avoidSoftwareGl). Off: the
    // accelerated renderer whenever there is one.
    bool automaticRenderer = false;
    // Runs this many frames of the loop, then ends as Director::end() would: smoke tests and
    // start-up timing. Such a run never sleeps for idleness (every frame is paced and
    // counted, frames while the frame loop is stopped included), so it always finishes.
    std::optional<long> maxFrames;
};

// The desktop platform: opens the window, lets `app` launch, then runs the director's frame
// loop (WindowLoop, one step at a time, driven by the platform's MainLoopDriver) on the real
// clock until the director ends or the window is closed.
//
// Order: the app's context attributes (applied to the GL context where SDL can), the window
// and its renderer (handed to the director), a view of the window's size if the director has
// none, the app's launch; then each frame: window events (touches, keys, close, minimise and
// restore as background and foreground, resize), one Director::mainLoop(dt) with dt measured
// and clamped after stalls, a wait to the director's animation interval. When a frame came
// without input, left nothing timed running and drew what the frame before drew, the loop
// sleeps until the next event; so it does while the frame loop is stopped. The view's frame
// size follows the window; its design resolution policy stays.
//
// The renderer stays with the director afterwards, so the last frame can still be drawn and
// read back; Director::resetInstance() closes the window. Returns 0 when the director ended,
// the window was closed or a quit signal came (exit_watchdog), kNoDisplayStatus when there is
// no display to show a window on (no driver that shows one starts; the caller says so), and 1
// if the window cannot be opened or the launch fails.
//
// Without SDL_VIDEODRIVER, a window is tried only on the displays the environment names
// (WAYLAND_DISPLAY, DISPLAY, then the console): never silently on an invisible driver.
// Once the window is open a lost display ends the process (watchDisplayConnection).
inline constexpr int kNoDisplayStatus = 2;
int runWindowed(Application& app, const WindowOptions& options);

} // namespace eng
