// Frames of a real game, through the real launch (the start-up, the main menu, its play
// button) on a headless window, against floors drawing the same with the same renderer.
//
//   drag   a piece held and moved across a partly full board, one finger move a frame
//   clear  a drop that completes a row: the drop, the burst on every cell, the score counting
//
// The engine runs as it does (mode 0: covered draws left out, draws batched, still draws
// from the cached picture) or drawing every frame in full (mode 1). After each of its frames
// come, on the same renderer, the floors' frames of the same scenario, captured beforehand:
// the floor draws the frame's visible pictures once each, one draw call per texture, with no
// scene and no update; the sprite floor (drag) one full-screen textured quad (a 1:1 copy of a
// picture of the screen) plus the draws that changed since the frame before (the dragged
// piece, the preview under it). Interleaved so that the machine's other load falls on all
// alike. Every frame is presented and waited for (llvmpipe draws on worker threads), so times
// are wall-clock times per frame. The ratios are printed at the end, from the sums over all
// runs (--benchmark_repetitions=N adds runs).
//
// On the software renderer (renderer 1: SDL's, drawing into the window surface, which it keeps
// from frame to frame) the engine redraws and sends only the rectangles that changed, and its
// floor is the damage floor: the changed rectangles of the captured frame (where draws left or
// joined, one pixel wider each side as the engine takes them), each cleared and drawn again
// with what lies in it, and only they sent. The floor's frames redraw the very rectangles the
// engine just drew, so the window keeps the engine's picture between its frames.
//
// Sizes: 720 x 1280 and 1080 x 2160.
#include "GameBench.h"
#include "screens/Navigation.h"
#include "screens/sprites/BrovikPendingElement.h"
#include "screens/sprites/BrovikPendingNode.h"

#include "engine/render/QoiEncoder.h"
#include "engine/render/RenderTarget.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

enum Scenario { kDrag = 0, kClear = 1 };
enum Mode { kEngine = 0, kFullRedraw = 1, kSoftwareEngine = 2 };
constexpr int kSizes[][2] = {{720, 1280}, {1080, 2160}};
constexpr int kDragFrames = 48;
constexpr int kClearFrames = 60;

const char* const kScenarioNames[] = {"drag", "clear"};

// Microseconds per frame by (scenario, size, mode), for the ratios.
// Sums over every run (repetitions included) by (scenario, size, mode): seconds of the
// engine, the floor and the sprite floor, and frames.
std::map<std::tuple<int, int, int>, std::array<double, 4>>& results() {
    static std::map<std::tuple<int, int, int>, std::array<double, 4>> table;
    return table;
}

const std::vector<std::string> kBoard = {"........", "...#....", "..##....", "..###.#.",
                                         ".####.##", "#######.", "##.####.", "#######."};

// One launched game on a headless window of the given size.
class Game {
public:
    Game(int width, int height, bool software = false)
        : session_(bench::headless(dir_.path(), width, height, true, software)) {
        if (!session_.hasRenderer()) {
            return;
        }
        // The frames are drawn as the game draws them.
        director().setDrawsEveryFrame(true);
        app_ = std::make_unique<AppDelegate>();
        app_->setLaunchSeed(7);
        app_->applicationDidFinishLaunching();
        bench::saveClassicBoard(kBoard, 1, {{{0, 0}, {6, 0}, {8, 0}}});
        screen_ = bench::pressPlay(false);
    }
    ~Game() {
        screen_ = nullptr;
        eng::Director::resetInstance();
        app_.reset();
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool ready() const { return screen_ != nullptr; }
    static eng::Director& director() { return eng::Director::getInstance(); }
    static eng::Renderer& renderer() { return *director().getRenderer(); }
    GameScreen& screen() { return *screen_; }

    // Starts over on the saved board, without drawing.
    void reopen() {
        bench::saveClassicBoard(kBoard, 1, {{{0, 0}, {6, 0}, {8, 0}}});
        navigation::toClassicGame();
        eng::ManualClock clock(director());
        director().setDrawsEveryFrame(false);
        clock.advanceSeconds(1.5);
        director().setDrawsEveryFrame(true);
        screen_ = eng::firstOnStage<GameScreen>();
    }

    eng::Vec2 fingerFor(int row, int col, int slot) {
        BrovikPendingNode* piece = screen_->getPendingNodes().at(static_cast<std::size_t>(slot));
        return screen_->getPointByRowCol(row, col) - piece->getOffsetSize() -
               piece->anchorElement->getPosition();
    }

    // Picks up the piece of the middle slot and lifts it (not drawn).
    void holdPiece() {
        input().injectTouchBegan(bench::kFinger, screen_->getSlotCentre(1));
        director().setDrawsEveryFrame(false);
        eng::ManualClock(director()).advanceFrames(8);
        director().setDrawsEveryFrame(true);
    }

    // Where the finger is in frame `i` of the drag: back and forth over the board.
    eng::Vec2 dragPoint(int i) {
        const eng::Vec2 a = screen_->getPointByRowCol(6, 0);
        const eng::Vec2 b = screen_->getPointByRowCol(1, 7);
        const int leg = i % (2 * kDragFrames);
        const float t = static_cast<float>(leg < kDragFrames ? leg : 2 * kDragFrames - leg) /
                        static_cast<float>(kDragFrames);
        return a + (b - a) * t;
    }

    // Frame `i` of the clear: the single block taken up at 0, dropped on the row's gap at 6.
    void clearInput(int i) {
        if (i == 0) {
            input().injectTouchBegan(bench::kFinger, screen_->getSlotCentre(0));
        } else if (i == 5) {
            input().injectTouchMoved(bench::kFinger, fingerFor(7, 7, 0));
        } else if (i == 6) {
            input().injectTouchEnded(bench::kFinger, fingerFor(7, 7, 0));
        }
    }

    static eng::EventDispatcher& input() { return director().getEventDispatcher(); }

private:
    bench::DataDir dir_;
    HeadlessSession session_;
    std::unique_ptr<AppDelegate> app_;
    GameScreen* screen_ = nullptr;
};

// The frames of a scenario as lists, captured from the engine's own drawing.
std::vector<eng::DrawList> capture(Game& game, int scenario) {
    std::vector<eng::DrawList> lists;
    const int count = scenario == kDrag ? kDragFrames : kClearFrames;
    if (scenario == kDrag) {
        game.holdPiece();
    }
    for (int i = 0; i < count; ++i) {
        if (scenario == kDrag) {
            Game::input().injectTouchMoved(bench::kFinger, game.dragPoint(i));
        } else {
            game.clearInput(i);
        }
        Game::director().mainLoop(bench::kFrame);
        lists.push_back(Game::director().getLastDrawList());
    }
    return lists;
}

// One floor frame of a captured list: the given draws, on a cleared target or, with a
// picture of the screen, over a copy of it.
void floorFrame(eng::Renderer& renderer, const eng::DrawList& list,
                const std::vector<std::uint32_t>& draws, eng::RenderTarget* screenPicture) {
    if (screenPicture == nullptr) {
        renderer.beginFrame(list.clearColor());
    } else {
        renderer.beginFrameWithoutClear();
        screenPicture->copyToOutput();
    }
    bench::drawOnce(renderer, list, draws);
    renderer.endFrame(true);
}

// The rectangles that differ between two captured frames, as the engine finds them.
std::vector<eng::PixelBox> damage(const eng::DrawList& before, const eng::DrawList& now) {
    std::vector<eng::PixelBox> boxes;
    const int w = static_cast<int>(now.outputSize().width);
    const int h = static_cast<int>(now.outputSize().height);
    const auto add = [&](eng::PixelBox b) {
        b = {std::max(b.minX - 1, 0), std::max(b.minY - 1, 0), std::min(b.maxX + 1, w - 1),
             std::min(b.maxY + 1, h - 1)};
        for (eng::PixelBox& other : boxes) {
            if (other.intersects(b)) {
                other.unite(b);
                return;
            }
        }
        boxes.push_back(b);
    };
    for (const std::uint32_t i : bench::changedDraws(before, now)) {
        add(now.commands()[i].touched);
    }
    for (const std::uint32_t i : bench::changedDraws(now, before)) {
        add(before.commands()[i].touched);
    }
    return boxes;
}

// One damage-floor frame: only the changed rectangles drawn, and only they sent.
void damageFloorFrame(eng::Renderer& renderer, const eng::DrawList& list,
                      const std::vector<std::uint32_t>& visible,
                      const std::vector<eng::PixelBox>& boxes) {
    std::vector<std::uint32_t> inBox;
    for (const eng::PixelBox& box : boxes) {
        inBox.clear();
        for (const std::uint32_t i : visible) {
            if (list.commands()[i].touched.intersects(box)) {
                inBox.push_back(i);
            }
        }
        renderer.setClip(&box);
        renderer.fillBox(box, list.clearColor());
        bench::drawOnce(renderer, list, inBox);
    }
    renderer.setClip(nullptr);
    renderer.presentRects(boxes);
}

void BM_GameFrame(benchmark::State& state) {
    const int scenario = static_cast<int>(state.range(0));
    const int size = static_cast<int>(state.range(1));
    const bool retained = state.range(2) == 0;
    const bool software = state.range(3) == 1;
    Game game(kSizes[size][0], kSizes[size][1], software);
    if (!game.ready()) {
        state.SkipWithError("no window or the game did not open");
        return;
    }
    eng::Renderer& renderer = Game::renderer();
    // The floors' frames, captured from a first pass of the scenario.
    const std::vector<eng::DrawList> lists = capture(game, scenario);
    std::vector<std::vector<std::uint32_t>> visible;
    std::vector<std::vector<std::uint32_t>> changed;
    std::vector<std::vector<eng::PixelBox>> damaged;
    for (std::size_t k = 0; k < lists.size(); ++k) {
        const eng::DrawList& before = lists[k == 0 ? lists.size() - 1 : k - 1];
        visible.push_back(bench::visibleDraws(lists[k]));
        changed.push_back(bench::changedDraws(before, lists[k]));
        damaged.push_back(damage(before, lists[k]));
    }
    auto screenPicture = eng::RenderTarget::create(renderer, kSizes[size][0], kSizes[size][1]);
    if (!screenPicture) {
        state.SkipWithError("no render target");
        return;
    }
    screenPicture->begin({30, 30, 60, 255});
    screenPicture->end();
    if (scenario == kClear) {
        game.reopen();
    }

    Game::director().setRetainedDrawing(retained);
    double engine = 0.0;
    double floor = 0.0;
    double spriteFloor = 0.0;
    const auto time = [&](auto&& frame) {
        const auto start = Clock::now();
        frame();
        bench::sync(renderer);
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    int i = 0;
    for (auto _ : state) {
        if (scenario == kClear && i == kClearFrames) {
            game.reopen();
            i = 0;
        }
        const double seconds = time([&] {
            if (scenario == kDrag) {
                Game::input().injectTouchMoved(bench::kFinger, game.dragPoint(i));
            } else {
                game.clearInput(i);
            }
            Game::director().mainLoop(bench::kFrame);
        });
        state.SetIterationTime(seconds);
        engine += seconds;
        const std::size_t k = static_cast<std::size_t>(i) % lists.size();
        if (software) {
            floor += time([&] { damageFloorFrame(renderer, lists[k], visible[k], damaged[k]); });
        } else {
            floor += time([&] { floorFrame(renderer, lists[k], visible[k], nullptr); });
        }
        if (scenario == kDrag && !software) {
            spriteFloor +=
                time([&] { floorFrame(renderer, lists[k], changed[k], screenPicture.get()); });
        }
        ++i;
    }
    const double frames = static_cast<double>(state.iterations());
    auto& sums = results()[{scenario, size, (retained ? kEngine : kFullRedraw) + 2 * software}];
    sums[0] += engine;
    sums[1] += floor;
    sums[2] += spriteFloor;
    sums[3] += frames;
    state.counters["floor_us"] = floor / frames * 1e6;
    state.counters["ratio"] = engine / floor;
    if (spriteFloor > 0.0) {
        state.counters["sprite_floor_ratio"] = engine / spriteFloor;
    }
    state.counters["draw_calls"] = Game::director().getFrameStats().drawCalls;
    state.SetLabel(std::string(kScenarioNames[scenario]) + " " + std::to_string(kSizes[size][0]) +
                   "x" + std::to_string(kSizes[size][1]) + (retained ? " engine" : " full redraw") +
                   " (" + renderer.backendName() + ")");
}

void arguments(benchmark::internal::Benchmark* b) {
    for (int size = 0; size < 2; ++size) {
        for (int scenario = 0; scenario < 2; ++scenario) {
            b->Args({scenario, size, 0, 0});
            b->Args({scenario, size, 1, 0});
            b->Args({scenario, size, 0, 1});
        }
    }
}

BENCHMARK(BM_GameFrame)->Apply(arguments)->UseManualTime()->Unit(benchmark::kMicrosecond);

void printRatios() {
    std::printf("\nPer frame, microseconds (engine and its floors interleaved), and ratios:\n");
    for (int size = 0; size < 2; ++size) {
        for (int scenario = 0; scenario < 2; ++scenario) {
            for (const int mode : {kEngine, kFullRedraw, kSoftwareEngine}) {
                const auto it = results().find({scenario, size, mode});
                if (it == results().end() || it->second[1] <= 0.0) {
                    continue;
                }
                const double engine = it->second[0] / it->second[3] * 1e6;
                const double floor = it->second[1] / it->second[3] * 1e6;
                const double sprites = it->second[2] / it->second[3] * 1e6;
                std::printf("  %-5s %4dx%-4d %-11s %8.0f  floor %8.0f  ratio %.2f",
                            kScenarioNames[scenario], kSizes[size][0], kSizes[size][1],
                            mode == kEngine       ? "engine"
                            : mode == kFullRedraw ? "full redraw"
                                                  : "software",
                            engine, floor, engine / floor);
                if (sprites > 0.0) {
                    std::printf("  sprite floor %8.0f  ratio %.2f", sprites, engine / sprites);
                }
                std::printf("\n");
            }
        }
    }
}

// What the first screenshot of `brovik replay --screenshot-dir` costs at its default
// 1080 x 1920, the one with nothing kept to build on: the frame drawn whole, read back and
// encoded as QOI (every row). The screenshots after it draw, read and encode only what changed
// (ReplayScreenshotBench).
void BM_Screenshot(benchmark::State& state) {
    Game game(1080, 1920);
    if (!game.ready()) {
        state.SkipWithError("no window or the game did not open");
        return;
    }
    Game::director().setDrawsEveryFrame(false);
    Game::director().setRetainedDrawing(false);
    std::size_t bytes = 0;
    for (auto _ : state) {
        Game::director().drawFrame(false);
        const auto image = Game::renderer().readPixels();
        if (image) {
            bytes = eng::QoiEncoder().encode(*image).size();
        }
    }
    state.counters["qoi_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_Screenshot)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, printRatios);
}
