#include "engine/app/WindowRunner.h"

#include "engine/app/Application.h"
#include "engine/app/DisplayWatch.h"
#include "engine/app/MainLoopDriver.h"
#include "engine/app/WindowLoop.h"
#include "engine/app/WindowPlacement.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace eng {

namespace {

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
    rendererOptions.avoidSoftwareGl = options.automaticRenderer;
    return Renderer::create(rendererOptions);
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
    return driveMainLoop(std::make_unique<WindowLoop>(app, options.maxFrames));
}

} // namespace eng
