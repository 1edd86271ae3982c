// CPU per second of an idle game in a real window (run it under a display: xvfb-run -s
// "-screen 0 1280x2400x24"), at 540 x 960 and 1080 x 2160:
//   bomb      a bomb game resumed from its record, an armed bomb bobbing, no input;
//   classic   a classic game resumed from its record, no input (the loop sleeps);
//   bomb-gpu  the same on the accelerated renderer, whatever draws for it;
//   floor     one full-screen textured quad (a 1:1 copy of a picture of the screen) plus the
//             bomb's sprites (the draws that change between two frames of the bomb game),
//             drawn and presented at the game's 60 frames per second by a plain loop on the
//             accelerated renderer (the floor of the accelerated path);
//   rect      the bomb's rectangle only: cleared and drawn again with what lies in it, on
//             SDL's software renderer into the window surface, and just that rectangle sent
//             (SDL_UpdateWindowSurfaceRects) at 60 frames per second (the floor of the
//             software path).
// The game (bomb, classic) chooses its renderer as `brovik` does: the software one where GL
// draws on the CPU. Each runs for a few seconds as a process of its own (this program started
// again, with --run MODE W H SECONDS); the CPU time counts every thread of the process (the
// renderer's workers too) and, apart, the X server's over the same seconds (its process found
// by the display's number). Run without arguments, it runs the game and its floors in
// interleaved rounds and prints medians and ratios of game plus X server.
#include "GameBench.h"

#include "engine/app/WindowRunner.h"
#include "engine/render/RenderTarget.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kSeconds = 4.0;
constexpr int kRounds = 3;
constexpr int kSizes[][2] = {{540, 960}, {1080, 2160}};

Uint32 quitSoon(Uint32, void*) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return 0;
}

// The X server of $DISPLAY: the process named Xvfb or Xorg given the display's ":N".
long xServerPid() {
    const char* display = SDL_getenv("DISPLAY");
    if (display == nullptr) {
        return -1;
    }
    const std::string wanted = std::string(display).substr(0, std::string(display).find('.'));
    DIR* proc = opendir("/proc");
    if (proc == nullptr) {
        return -1;
    }
    long found = -1;
    while (const dirent* entry = readdir(proc)) {
        const long pid = std::atol(entry->d_name);
        if (pid <= 0) {
            continue;
        }
        std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
        std::string cmdline((std::istreambuf_iterator<char>(file)), {});
        std::vector<std::string> args;
        std::stringstream split(cmdline);
        for (std::string arg; std::getline(split, arg, '\0');) {
            args.push_back(arg);
        }
        if (args.empty()) {
            continue;
        }
        const std::string name = args[0].substr(args[0].rfind('/') + 1);
        if ((name == "Xvfb" || name == "Xorg") &&
            std::find(args.begin(), args.end(), wanted) != args.end()) {
            found = pid;
            break;
        }
    }
    closedir(proc);
    return found;
}

// CPU seconds the process has used so far; 0 if it cannot be read.
double processCpuSeconds(long pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), {});
    const std::size_t close = stat.rfind(')');
    if (pid <= 0 || close == std::string::npos) {
        return 0.0;
    }
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double ticks = 0.0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14) {
            ticks += std::atof(field.c_str());
        }
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// CPU of this process and of the X server from construction to report().
class CpuMeter {
public:
    CpuMeter() : server_(xServerPid()) { start(); }
    void start() {
        cpu_ = bench::cpuSeconds();
        serverCpu_ = processCpuSeconds(server_);
        wall_ = nowSeconds();
    }
    void report() const {
        const double wall = nowSeconds() - wall_;
        std::printf("cpu_per_second %.4f\n", (bench::cpuSeconds() - cpu_) / wall);
        std::printf("server_per_second %.4f\n", (processCpuSeconds(server_) - serverCpu_) / wall);
    }
    static double nowSeconds() {
        return static_cast<double>(SDL_GetPerformanceCounter()) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }

private:
    long server_;
    double cpu_ = 0.0;
    double serverCpu_ = 0.0;
    double wall_ = 0.0;
};

double now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The game in the window loop until the timer closes it; CPU seconds per second from the end
// of the launch (the game open) to the end.
int runGame(bool bomb, bool gpu, int width, int height, double seconds) {
    bench::DataDir dir;
    bench::ProcessSetUp process(dir.path());
    CpuMeter meter;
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
        meter.start();
        startWall = now();
        startFrames = eng::Director::getInstance().getTotalFrames();
    });
    eng::WindowOptions options = bench::window(width, height);
    options.automaticRenderer = !gpu;
    if (eng::runWindowed(app, options) != 0) {
        return 1;
    }
    const double wall = now() - startWall;
    meter.report();
    std::printf("frames_per_second %.1f\n",
                static_cast<double>(eng::Director::getInstance().getTotalFrames() - startFrames) /
                    wall);
    eng::Director::resetInstance();
    return 0;
}

void openBombGame() {
    bench::saveBombBoard();
    bench::pressPlay(true);
}

// The bomb game in a data folder and a window of its own, for a few frames (on SDL's software
// renderer if asked), then one frame more: the draws of the last two frames. The window and
// its renderer stay with the director for the floor's loop.
struct BombFrames {
    bench::DataDir dir;
    bench::ProcessSetUp process{dir.path()};
    bench::LaunchHook app{openBombGame};
    eng::DrawList before;
    eng::DrawList bomb;

    // False if the window did not open.
    bool open(int width, int height, bool software) {
        eng::WindowOptions options = bench::window(width, height);
        options.software = software;
        options.maxFrames = 3;
        if (eng::runWindowed(app, options) != 0) {
            return false;
        }
        eng::Director& director = eng::Director::getInstance();
        before = director.getLastDrawList();
        director.mainLoop(bench::kFrame);
        bomb = director.getLastDrawList();
        return true;
    }
};

// A floor's loop: `drawFrame` at the game's frame rate for `seconds`, the window's events
// read and dropped between frames; then the CPU and the frames per second.
template <class DrawFrame>
void runPaced(double seconds, DrawFrame drawFrame) {
    const double interval = eng::Director::getInstance().getAnimationInterval();
    const CpuMeter meter;
    const double startWall = now();
    double next = startWall;
    long frames = 0;
    while (now() - startWall < seconds) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        drawFrame();
        ++frames;
        next += interval;
        const double rest = next - now();
        if (rest > 0.0) {
            SDL_Delay(static_cast<Uint32>(rest * 1000.0));
        }
    }
    const double wall = now() - startWall;
    meter.report();
    std::printf("frames_per_second %.1f\n", static_cast<double>(frames) / wall);
}

// The bomb game for a few frames, then the floor's loop on its window and renderer.
int runFloor(int width, int height, double seconds) {
    BombFrames frames;
    if (!frames.open(width, height, false)) {
        return 1;
    }
    const eng::DrawList& bombFrame = frames.bomb;
    const std::vector<std::uint32_t> sprites = bench::changedDraws(frames.before, bombFrame);
    eng::Renderer& renderer = *eng::Director::getInstance().getRenderer();
    const eng::Size output = renderer.outputSizePixels();
    auto screen = eng::RenderTarget::create(renderer, static_cast<int>(output.width),
                                            static_cast<int>(output.height));
    if (!screen) {
        return 1;
    }
    screen->begin({30, 30, 60, 255});
    screen->end();

    runPaced(seconds, [&] {
        renderer.beginFrameWithoutClear();
        screen->copyToOutput();
        bench::drawOnce(renderer, bombFrame, sprites);
        renderer.endFrame(true);
    });
    std::printf("sprites %zu\n", sprites.size());
    eng::Director::resetInstance();
    return 0;
}

// The bomb game for a few frames on the software renderer, then a plain loop that redraws
// only the bomb's rectangle (cleared, then every draw that lies in it, clipped to it) and
// sends only that rectangle.
int runRect(int width, int height, double seconds) {
    BombFrames frames;
    if (!frames.open(width, height, true)) {
        return 1;
    }
    const eng::DrawList& bombFrame = frames.bomb;
    eng::PixelBox box;
    for (const std::uint32_t i : bench::changedDraws(frames.before, bombFrame)) {
        box.unite(bombFrame.commands()[i].touched);
    }
    std::vector<std::uint32_t> inBox;
    for (const std::uint32_t i : bench::visibleDraws(bombFrame)) {
        if (bombFrame.commands()[i].touched.intersects(box)) {
            inBox.push_back(i);
        }
    }
    eng::Director& director = eng::Director::getInstance();
    eng::Renderer& renderer = *director.getRenderer();
    runPaced(seconds, [&] {
        renderer.beginFrameWithoutClear();
        renderer.setClip(&box);
        renderer.fillBox(box, director.getClearColor());
        bench::drawOnce(renderer, bombFrame, inBox);
        renderer.setClip(nullptr);
        renderer.presentRects({&box, 1});
    });
    std::printf("rect_pixels %lld\n", static_cast<long long>(box.area()));
    eng::Director::resetInstance();
    return 0;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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
        if (mode == "rect") {
            return runRect(w, h, seconds);
        }
        return runGame(mode != "classic", mode == "bomb-gpu", w, h, seconds);
    }
    if (SDL_getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "IdleCpuBench: needs a display (xvfb-run)\n");
        return 2;
    }
    std::printf("CPU per second of play, game + X server (1.0 = one core), %g s each, medians "
                "of %d interleaved rounds:\n",
                kSeconds, kRounds);
    const char* const modes[] = {"bomb", "rect", "bomb-gpu", "floor", "classic"};
    constexpr int kModes = 5;
    for (const auto& size : kSizes) {
        std::vector<double> total[kModes];
        std::vector<double> server[kModes];
        std::vector<double> fps[kModes];
        for (int round = 0; round < kRounds; ++round) {
            for (int m = 0; m < kModes; ++m) {
                const std::string out = bench::runSelf(
                    argv[0], std::string("--run ") + modes[m] + " " + std::to_string(size[0]) +
                                 " " + std::to_string(size[1]) + " " + std::to_string(kSeconds));
                const double own = bench::valueAfter(out, "cpu_per_second");
                const double x = std::max(0.0, bench::valueAfter(out, "server_per_second"));
                total[m].push_back(own + x);
                server[m].push_back(x);
                fps[m].push_back(bench::valueAfter(out, "frames_per_second"));
            }
        }
        std::printf("  %4dx%-4d", size[0], size[1]);
        for (int m = 0; m < kModes; ++m) {
            std::printf("  %s %.4f (X %.4f, %.0f fps)", modes[m], median(total[m]),
                        median(server[m]), median(fps[m]));
        }
        const double rect = median(total[1]);
        const double floor = median(total[3]);
        std::printf("\n            bomb/rect %.2f  bomb-gpu/floor %.2f\n",
                    rect > 0 ? median(total[0]) / rect : 0.0,
                    floor > 0 ? median(total[2]) / floor : 0.0);
    }
    return 0;
}
