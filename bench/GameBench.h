#pragma once

// What the game benchmarks share: the game launched as a player launches it (the start-up,
// the main menu, its play button) in a fresh data folder with a board saved there, frames of
// it, and the floors' drawing of captured draws.

#include "app/AppDelegate.h"
#include "screens/game/GameScreen.h"
#include "services/headless/HeadlessSession.h"
#include "services/manager/BrovikGameManage.h"
#include "tools/brovik/common/ResourceRoot.h"
#include "util/TempFolder.h"

#include "engine/app/Application.h"
#include "engine/app/UserSettings.h"
#include "engine/app/WindowRunner.h"
#include "engine/director/Director.h"
#include "engine/director/ManualClock.h"
#include "engine/director/OnStage.h"
#include "engine/director/View.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/sound/AudioEngine.h"
#include "engine/sound/SilentAudioEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetLookup.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace bench {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFinger = 0;

// A fresh folder for the settings file, removed with the object.
class DataDir : public TempFolder {
public:
    DataDir() : TempFolder("brovik-bench") {}
};

// The headless session `brovik replay` runs in, on a data folder, for a frame of this size,
// with a renderer (SDL's software one, if asked) when asked.
inline HeadlessOptions headless(const std::string& dataDir, int width, int height, bool renderer,
                                bool software = false) {
    HeadlessOptions options;
    options.applicationName = AppDelegate::kName;
    options.resourceRoot = resourceRoot();
    options.dataDir = dataDir;
    options.width = width;
    options.height = height;
    options.renderer = renderer;
    options.softwareRenderer = software;
    return options;
}

// Resources, the data folder and the silent sound engine, as `brovik replay` sets them, for
// the life of the object, for the benchmarks that run the game in a real window.
class ProcessSetUp {
public:
    explicit ProcessSetUp(const std::string& dataDir) {
        setUpPaths(dataDir);
        eng::UserSettings::close();
    }
    ~ProcessSetUp() { eng::UserSettings::close(); }
    ProcessSetUp(const ProcessSetUp&) = delete;
    ProcessSetUp& operator=(const ProcessSetUp&) = delete;

private:
    eng::ScopedOverride<eng::AudioEngine> silent_{std::make_unique<eng::SilentAudioEngine>()};
};

// A classic game on the record: '#' cells of colour `colour`, the three pieces.
inline void saveClassicBoard(const std::vector<std::string>& rows, int colour,
                             std::array<std::pair<int, int>, 3> pieces) {
    auto& record = BrovikGameManage::playerMatrixData;
    for (int i = 0; i < 64; ++i) {
        const char c = rows[static_cast<std::size_t>(i / 8)][static_cast<std::size_t>(i % 8)];
        record.setCell(i, c == '#' ? colour + (i % 3) : -1);
    }
    record.setScore(2480);
    for (int k = 0; k < 3; ++k) {
        record.setPiece(k, pieces[static_cast<std::size_t>(k)].first,
                        pieces[static_cast<std::size_t>(k)].second);
    }
    BrovikGameManage::saveData();
}

// A bomb game on the record: a few blocks and one armed bomb (count 5) on row 6.
inline void saveBombBoard() {
    auto& record = BrovikGameManage::playerBombMatrixData;
    record.reset();
    for (int c = 0; c < 8; ++c) {
        if (c != 3) {
            record.setBlockCell(7 * 8 + c, c % 6);
        }
    }
    record.setBombCell(6 * 8 + 4, 5);
    record.setScore(120);
    record.setQuietMoveCount(0);
    for (int k = 0; k < 3; ++k) {
        record.setPiece(k, 0, 0);
    }
    BrovikGameManage::saveData();
}

// Taps the running menu's play button (classic or bomb), then lets the cross-fade and the
// pieces' flight pass on the manual clock without drawing. The game screen, or null.
inline GameScreen* pressPlay(bool bomb) {
    eng::Director& director = eng::Director::getInstance();
    eng::ManualClock clock(director);
    const bool drew = director.drawsEveryFrame();
    director.setDrawsEveryFrame(false);
    clock.advanceFrames(1);
    eng::Scene* scene = director.getRunningScene();
    auto* button =
        scene != nullptr
            ? eng::seekWidgetByName<eng::Button>(scene, bomb ? "btnplay_bomb" : "btnplay")
            : nullptr;
    if (button != nullptr) {
        HeadlessSession::tap(*button);
    }
    clock.advanceSeconds(1.5);
    director.setDrawsEveryFrame(drew);
    return eng::firstOnStage<GameScreen>();
}

// Waits until the frame is really drawn: llvmpipe renders on worker threads.
inline void sync(eng::Renderer& renderer) {
    std::uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer.sdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

// The floor's frame: the given draws of a captured list, grouped by texture so that each
// texture is one draw call, nothing else.
inline void drawOnce(eng::Renderer& renderer, const eng::DrawList& list,
                     const std::vector<std::uint32_t>& draws) {
    std::vector<std::uint32_t> byTexture = draws;
    std::stable_sort(byTexture.begin(), byTexture.end(), [&](std::uint32_t a, std::uint32_t b) {
        return list.commands()[a].texture < list.commands()[b].texture;
    });
    for (const std::uint32_t i : byTexture) {
        const eng::DrawCommand& c = list.commands()[i];
        renderer.drawTrianglesInPixels(c.texture, list.vertices(c), list.indices(c));
    }
}

// The draws of a list that nothing covers.
inline std::vector<std::uint32_t> visibleDraws(const eng::DrawList& list) {
    std::vector<std::uint32_t> visible;
    for (std::uint32_t i = 0; i < list.commands().size(); ++i) {
        if (!list.commands()[i].hidden) {
            visible.push_back(i);
        }
    }
    return visible;
}

// The draws of `now` that `before` did not have: what moved between two frames.
inline std::vector<std::uint32_t> changedDraws(const eng::DrawList& before,
                                               const eng::DrawList& now) {
    std::vector<std::uint64_t> old;
    for (const eng::DrawCommand& c : before.commands()) {
        old.push_back(c.hash);
    }
    std::sort(old.begin(), old.end());
    std::vector<std::uint32_t> changed;
    for (std::uint32_t i = 0; i < now.commands().size(); ++i) {
        const eng::DrawCommand& c = now.commands()[i];
        if (!c.hidden && !std::binary_search(old.begin(), old.end(), c.hash)) {
            changed.push_back(i);
        }
    }
    return changed;
}

// CPU seconds of the process so far, every thread (the renderer's workers too).
inline double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

inline long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace bench

namespace bench {

// The game's application object with something to do once it has launched (open a game,
// note the time): what the benchmarks run through the desktop window loop.
class LaunchHook final : public eng::Application {
public:
    explicit LaunchHook(std::function<void()> afterLaunch) : afterLaunch_(std::move(afterLaunch)) {}

    eng::ContextAttributes contextAttributes() const override { return game_.contextAttributes(); }
    bool applicationDidFinishLaunching() override {
        game_.setLaunchSeed(7);
        if (!game_.applicationDidFinishLaunching()) {
            return false;
        }
        if (afterLaunch_) {
            afterLaunch_();
        }
        return true;
    }
    void applicationDidEnterBackground() override { game_.applicationDidEnterBackground(); }
    void applicationWillEnterForeground() override { game_.applicationWillEnterForeground(); }

private:
    AppDelegate game_;
    std::function<void()> afterLaunch_;
};

// A benchmark's window of this size: not resizable, so it keeps the size it is measured at.
inline eng::WindowOptions window(int width, int height) {
    eng::WindowOptions options;
    options.widthPx = width;
    options.heightPx = height;
    options.resizable = false;
    return options;
}

// Runs this program again with `arguments` and returns what it printed; empty if it failed.
inline std::string runSelf(const std::string& self, const std::string& arguments) {
    const std::string command = "'" + self + "' " + arguments;
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        if (pclose(pipe) != 0) {
            return {};
        }
    }
    return output;
}

// Runs the benchmarks the command line names, then `report` (the ratios of the whole run).
inline int runBenchmarks(int argc, char** argv, const std::function<void()>& report) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    report();
    return 0;
}

// The number after "key " in a child's output, or -1.
inline double valueAfter(const std::string& output, const std::string& key) {
    const std::size_t at = output.find(key + " ");
    return at == std::string::npos ? -1.0 : std::atof(output.c_str() + at + key.size() + 1);
}

} // namespace bench
