// Frames of a real game, through the real launch (the start-up, the main menu, its play
// button) on a headless window, against floors drawing the same with the same renderer.
//
//   drag   a piece held and moved across a partly full board, one finger move a frame
//   clear  a drop that completes a row: the drop, the burst on every cell, the score counting
//
// Modes: 0 the engine as it runs (covered draws left out, draws batched, still draws from
// the cached picture); 1 the engine drawing every frame in full; 2 the floor: the frame's
// visible pictures, once each, one draw call per texture, from a captured list (no scene, no
// update); 3 (drag) the sprite floor: one full-screen textured quad (a 1:1 copy of a picture
// of the screen) plus the draws that changed since the frame before (the dragged piece, the
// preview under it). Every frame is presented and waited for (llvmpipe draws on worker
// threads), so times are wall-clock times per frame. The ratios are printed at the end.
//
// Sizes: 720 x 1280 and 1080 x 2160. With --benchmark_repetitions=N the ratios take each
// case's best run.
#include "GameBench.h"
#include "screens/Navigation.h"
#include "screens/sprites/BrovikPendingElement.h"
#include "screens/sprites/BrovikPendingNode.h"

#include "engine/render/PngEncoder.h"
#include "engine/render/RenderTarget.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

enum Scenario { kDrag = 0, kClear = 1 };
enum Mode { kEngine = 0, kFullRedraw = 1, kFloor = 2, kSpriteFloor = 3 };
constexpr int kSizes[][2] = {{720, 1280}, {1080, 2160}};
constexpr int kDragFrames = 48;
constexpr int kClearFrames = 60;

const char* const kScenarioNames[] = {"drag", "clear"};
const char* const kModeNames[] = {"engine", "full redraw", "floor", "sprite floor"};

// Microseconds per frame by (scenario, size, mode), for the ratios.
std::map<std::tuple<int, int, int>, double>& results() {
    static std::map<std::tuple<int, int, int>, double> table;
    return table;
}

const std::vector<std::string> kBoard = {"........", "...#....", "..##....", "..###.#.",
                                         ".####.##", "#######.", "##.####.", "#######."};

// One launched game on a headless window of the given size.
class Game {
public:
    Game(int width, int height) : process_(dir_.path()) {
        eng::Director::resetInstance();
        eng::Director& director = eng::Director::getInstance();
        director.setView(std::make_unique<eng::View>(
            eng::Size(static_cast<float>(width), static_cast<float>(height)), "bench"));
        eng::RendererOptions options;
        options.headless = true;
        options.widthPx = width;
        options.heightPx = height;
        director.setRenderer(eng::Renderer::create(options));
        if (director.getRenderer() == nullptr) {
            return;
        }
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
        screen_ = bench::onStage<GameScreen>();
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
    bench::ProcessSetUp process_;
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

void BM_GameFrame(benchmark::State& state) {
    const int scenario = static_cast<int>(state.range(0));
    const int size = static_cast<int>(state.range(1));
    const int mode = static_cast<int>(state.range(2));
    Game game(kSizes[size][0], kSizes[size][1]);
    if (!game.ready()) {
        state.SkipWithError("no window or the game did not open");
        return;
    }
    eng::Renderer& renderer = Game::renderer();
    double total = 0.0;
    long frames = 0;
    const auto timed = [&](auto&& frame) {
        const auto start = Clock::now();
        frame();
        bench::sync(renderer);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        ++frames;
    };

    if (mode == kFloor || mode == kSpriteFloor) {
        const std::vector<eng::DrawList> lists = capture(game, scenario);
        std::vector<std::vector<std::uint32_t>> draws;
        for (std::size_t i = 0; i < lists.size(); ++i) {
            draws.push_back(
                mode == kFloor
                    ? bench::visibleDraws(lists[i])
                    : bench::changedDraws(lists[i == 0 ? lists.size() - 1 : i - 1], lists[i]));
        }
        auto screenPicture = eng::RenderTarget::create(renderer, kSizes[size][0], kSizes[size][1]);
        if (screenPicture) {
            screenPicture->begin({30, 30, 60, 255});
            screenPicture->end();
        }
        std::size_t i = 0;
        for (auto _ : state) {
            const std::size_t k = i++ % lists.size();
            timed([&] {
                if (mode == kFloor) {
                    renderer.beginFrame(lists[k].clearColor());
                } else {
                    renderer.beginFrameWithoutClear();
                    screenPicture->copyToOutput();
                }
                bench::drawOnce(renderer, lists[k], draws[k]);
                renderer.endFrame(true);
            });
        }
        state.counters["draw_calls"] = renderer.geometryCallsThisFrame();
    } else {
        Game::director().setRetainedDrawing(mode == kEngine);
        if (scenario == kDrag) {
            game.holdPiece();
        }
        int i = 0;
        for (auto _ : state) {
            if (scenario == kClear && i == kClearFrames) {
                game.reopen();
                i = 0;
            }
            timed([&] {
                if (scenario == kDrag) {
                    Game::input().injectTouchMoved(bench::kFinger, game.dragPoint(i));
                } else {
                    game.clearInput(i);
                }
                Game::director().mainLoop(bench::kFrame);
            });
            ++i;
        }
        const eng::FrameStats& stats = Game::director().getFrameStats();
        state.counters["draws"] = stats.draws;
        state.counters["draw_calls"] = stats.drawCalls;
    }
    // The best of repeated runs: the machine's other load only ever adds.
    const double perFrame = frames > 0 ? total / static_cast<double>(frames) * 1e6 : 0.0;
    auto [it, fresh] = results().try_emplace({scenario, size, mode}, perFrame);
    if (!fresh && perFrame > 0.0) {
        it->second = std::min(it->second, perFrame);
    }
    state.SetLabel(std::string(kScenarioNames[scenario]) + " " + std::to_string(kSizes[size][0]) +
                   "x" + std::to_string(kSizes[size][1]) + " " + kModeNames[mode] + " (" +
                   renderer.backendName() + ")");
}

void arguments(benchmark::internal::Benchmark* b) {
    for (int size = 0; size < 2; ++size) {
        for (int mode = 0; mode < 3; ++mode) {
            b->Args({kDrag, size, mode});
            b->Args({kClear, size, mode});
        }
        b->Args({kDrag, size, kSpriteFloor});
    }
}

BENCHMARK(BM_GameFrame)->Apply(arguments)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What a screenshot of `brovik replay --screenshot-dir` costs at its default 1080 x 1920: the
// frame drawn, read back and encoded as PNG at the fast level (a replay's cost per move with
// screenshots, less its cost without, should come to this).
void BM_Screenshot(benchmark::State& state) {
    Game game(1080, 1920);
    if (!game.ready()) {
        state.SkipWithError("no window or the game did not open");
        return;
    }
    Game::director().setDrawsEveryFrame(false);
    std::size_t bytes = 0;
    for (auto _ : state) {
        Game::director().drawFrame(false);
        const auto image = Game::renderer().readPixels();
        if (image) {
            bytes = eng::PngEncoder::encode(*image, eng::PngEncoder::kFastLevel).size();
        }
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_Screenshot)->UseRealTime()->Unit(benchmark::kMillisecond);

void printRatios() {
    std::printf("\nPer frame, microseconds, and ratios (engine / floor):\n");
    for (int size = 0; size < 2; ++size) {
        for (int scenario = 0; scenario < 2; ++scenario) {
            const auto get = [&](int mode) {
                const auto it = results().find({scenario, size, mode});
                return it == results().end() ? 0.0 : it->second;
            };
            const double floor = get(kFloor);
            if (floor <= 0.0) {
                continue;
            }
            std::printf("  %-5s %4dx%-4d engine %8.0f  full redraw %8.0f  floor %8.0f  "
                        "engine/floor %.2f  full/floor %.2f",
                        kScenarioNames[scenario], kSizes[size][0], kSizes[size][1], get(kEngine),
                        get(kFullRedraw), floor, get(kEngine) / floor, get(kFullRedraw) / floor);
            if (scenario == kDrag && get(kSpriteFloor) > 0.0) {
                std::printf("  sprite floor %8.0f  engine/sprite floor %.2f", get(kSpriteFloor),
                            get(kEngine) / get(kSpriteFloor));
            }
            std::printf("\n");
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatios();
    return 0;
}
