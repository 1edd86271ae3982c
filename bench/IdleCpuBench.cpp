// CPU per second of an idle game in a real window (run it under a display: xvfb-run -s
// "-screen 0 1280x2400x24"), at 540 x 960 and 1080 x 2160:
//   bomb      a bomb game resumed from its record, an armed bomb bobbing, no input;
//   classic   a classic game resumed from its record, no input (the loop sleeps);
//   floor     one full-screen textured quad (a 1:1 copy of a picture of the screen) plus the
//             bomb's sprites (the draws that change between two frames of the bomb game),
//             drawn and presented at the game's 60 frames per second by a plain loop on the
//             same renderer.
// Each runs for a few seconds as a process of its own (this program started again, with
// --run MODE W H SECONDS); the CPU time counts every thread of the process (the renderer's
// workers too), not the X server's. Run without arguments, it runs all and prints the ratios.
#include "GameBench.h"

#include "engine/app/WindowRunner.h"
#include "engine/render/RenderTarget.h"

#include <cstdio>
#include <string>

namespace {

constexpr double kSeconds = 5.0;
constexpr int kSizes[][2] = {{540, 960}, {1080, 2160}};

Uint32 quitSoon(Uint32, void*) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return 0;
}

double now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The game in the window loop until the timer closes it; CPU seconds per second from the end
// of the launch (the game open) to the end.
int runGame(bool bomb, int width, int height, double seconds) {
    bench::DataDir dir;
    bench::ProcessSetUp process(dir.path());
    double startCpu = 0.0;
    double startWall = 0.0;
    std::uint64_t startFrames = 0;
    bench::LaunchHook app([&] {
        if (bomb) {
            bench::saveBombBoard();
        } else {
            bench::saveClassicBoard({"........", "........", "...#....", "..##....", ".###.#..",
                                     "####.##.", "##.####.", "#######."},
                                    1, {{{0, 0}, {6, 0}, {8, 0}}});
        }
        if (bench::pressPlay(bomb) == nullptr) {
            std::fprintf(stderr, "IdleCpuBench: the game did not open\n");
        }
        SDL_AddTimer(static_cast<Uint32>(seconds * 1000.0), quitSoon, nullptr);
        startCpu = bench::cpuSeconds();
        startWall = now();
        startFrames = eng::Director::getInstance().getTotalFrames();
    });
    eng::WindowOptions options;
    options.widthPx = width;
    options.heightPx = height;
    options.resizable = false;
    if (eng::runWindowed(app, options) != 0) {
        return 1;
    }
    const double wall = now() - startWall;
    std::printf("cpu_per_second %.4f\n", (bench::cpuSeconds() - startCpu) / wall);
    std::printf("frames_per_second %.1f\n",
                static_cast<double>(eng::Director::getInstance().getTotalFrames() - startFrames) /
                    wall);
    eng::Director::resetInstance();
    return 0;
}

// The bomb game for a few frames, then the floor's loop on its window and renderer.
int runFloor(int width, int height, double seconds) {
    bench::DataDir dir;
    bench::ProcessSetUp process(dir.path());
    bench::LaunchHook app([] {
        bench::saveBombBoard();
        bench::pressPlay(true);
    });
    eng::WindowOptions options;
    options.widthPx = width;
    options.heightPx = height;
    options.resizable = false;
    options.maxFrames = 3;
    if (eng::runWindowed(app, options) != 0) {
        return 1;
    }
    eng::Director& director = eng::Director::getInstance();
    const eng::DrawList before = director.getLastDrawList();
    director.mainLoop(bench::kFrame);
    const eng::DrawList bombFrame = director.getLastDrawList();
    const std::vector<std::uint32_t> sprites = bench::changedDraws(before, bombFrame);
    eng::Renderer& renderer = *director.getRenderer();
    const eng::Size output = renderer.outputSizePixels();
    auto screen = eng::RenderTarget::create(renderer, static_cast<int>(output.width),
                                            static_cast<int>(output.height));
    if (!screen) {
        return 1;
    }
    screen->begin({30, 30, 60, 255});
    screen->end();

    const double interval = director.getAnimationInterval();
    const double startCpu = bench::cpuSeconds();
    const double startWall = now();
    double next = startWall;
    long frames = 0;
    while (now() - startWall < seconds) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        renderer.beginFrameWithoutClear();
        screen->copyToOutput();
        bench::drawOnce(renderer, bombFrame, sprites);
        renderer.endFrame(true);
        ++frames;
        next += interval;
        const double rest = next - now();
        if (rest > 0.0) {
            SDL_Delay(static_cast<Uint32>(rest * 1000.0));
        }
    }
    const double wall = now() - startWall;
    std::printf("cpu_per_second %.4f\n", (bench::cpuSeconds() - startCpu) / wall);
    std::printf("frames_per_second %.1f\n", static_cast<double>(frames) / wall);
    std::printf("sprites %zu\n", sprites.size());
    eng::Director::resetInstance();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--run") {
        const std::string mode = argv[2];
        const int w = std::atoi(argv[3]);
        const int h = std::atoi(argv[4]);
        const double seconds = std::atof(argv[5]);
        if (mode == "floor") {
            return runFloor(w, h, seconds);
        }
        return runGame(mode == "bomb", w, h, seconds);
    }
    if (SDL_getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "IdleCpuBench: needs a display (xvfb-run)\n");
        return 2;
    }
    std::printf("CPU per second of play (1.0 = one core), %g s each:\n", kSeconds);
    for (const auto& size : kSizes) {
        double cpu[3] = {};
        double fps[3] = {};
        const char* const modes[] = {"bomb", "classic", "floor"};
        for (int m = 0; m < 3; ++m) {
            const std::string out = bench::runSelf(
                argv[0], std::string("--run ") + modes[m] + " " + std::to_string(size[0]) + " " +
                             std::to_string(size[1]) + " " + std::to_string(kSeconds));
            cpu[m] = bench::valueAfter(out, "cpu_per_second");
            fps[m] = bench::valueAfter(out, "frames_per_second");
        }
        std::printf("  %4dx%-4d bomb %.3f (%.0f fps)  classic %.3f (%.0f fps)  floor %.3f "
                    "(%.0f fps)  bomb/floor %.2f  bomb/classic %.1f\n",
                    size[0], size[1], cpu[0], fps[0], cpu[1], fps[1], cpu[2], fps[2],
                    cpu[2] > 0 ? cpu[0] / cpu[2] : 0.0, cpu[1] > 0 ? cpu[0] / cpu[1] : 0.0);
    }
    return 0;
}
