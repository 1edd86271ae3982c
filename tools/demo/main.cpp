// brovik_demo: the engine's demo scene in a window.
//   brovik_demo                       play it (Escape or closing the window ends it)
//   brovik_demo --headless --frames 300 --screenshot out.png
#include "DemoApp.h"

#include "engine/app/WindowRunner.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

#include <CLI/CLI.hpp>
#include <SDL.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

// Draws the final state once more without presenting and writes it out.
bool saveLastFrame(const std::string& path) {
    eng::Director& director = eng::Director::getInstance();
    // Without a renderer there is nothing to draw with or read from; the caller reports the
    // failure.
    if (director.getRenderer() == nullptr) {
        return false;
    }
    // The frame must be drawn before readPixels(), which picks up its result. An empty image
    // counts as a failure just like a PNG that cannot be written.
    director.drawFrame(false);
    const std::optional<eng::Image> image = director.getRenderer()->readPixels();
    return image && image->savePng(path);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"The engine's demo scene: sprites moving, scaling and fading."};
    eng::WindowOptions options;
    options.title = "Brovik engine demo";
    std::string size;
    long frames = 0;
    int cycles = 0;
    std::string screenshot;
    // The build supplies the default folder; --res replaces it.
    std::string resources = BROVIK_RES_DIR;
    cli.add_option("--size", size, "Window size in pixels, WxH (default 540x960)");
    cli.add_flag("--headless", options.headless, "Hidden window, no display needed");
    cli.add_flag("--software", options.software, "SDL's software renderer");
    cli.add_option("--frames", frames, "Run this many frames, then quit")
        ->check(CLI::PositiveNumber);
    cli.add_option("--cycles", cycles,
                   "Animation cycles before the scene holds still (0: for ever)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", screenshot, "Save the last frame as this PNG");
    cli.add_option("--res", resources, "The resource folder (holding images/)");
    // On a bad option or --help this macro returns from main() itself, with the exit code CLI11
    // chooses.
    CLI11_PARSE(cli, argc, argv);

    if (!size.empty()) {
        int w = 0;
        int h = 0;
        char rest = 0;
        // The extra %c catches trailing text: "540x960" converts two fields and passes,
        // "540x960px" converts three and "540" only one, so both are refused, as is a zero or
        // negative side.
        if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &rest) != 2 || w <= 0 || h <= 0) {
            std::fprintf(stderr, "--size: expected WxH, got %s\n", size.c_str());
            return 2;
        }
        options.widthPx = w;
        options.heightPx = h;
    }
    // Zero can only mean that --frames was not given, since the option accepts positive numbers
    // alone; the runner's own default then stays.
    if (frames > 0) {
        options.maxFrames = frames;
    }

    demo::DemoApp app(resources, cycles);
    int status = eng::runWindowed(app, options);
    // Tried only after a run that ended well, so a failed run keeps its own status.
    if (status == 0 && !screenshot.empty() && !saveLastFrame(screenshot)) {
        std::fprintf(stderr, "cannot save %s (%s)\n", screenshot.c_str(), SDL_GetError());
        status = 1;
    }
    // Has to come after the screenshot, which still draws through the director and its renderer.
    eng::Director::resetInstance();
    return status;
}
