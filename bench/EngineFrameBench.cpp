// One frame of the engine on a headless 720 x 1280 window: a scene shaped like the game
// (background, 64 board cells, 30 blocks at mixed opacity, three pieces of four blocks, two
// number labels, a running effect) updated, drawn and presented, beside the floor: the same
// renderer drawing as many quads, of the same places and sizes, from one prebuilt vertex
// array in one call. What lies between the two is the engine's own cost (scene walk,
// actions, transforms, texture changes). First argument: 0 accelerated renderer, 1 software;
// BM_EngineFrame's second: 0 every frame drawn in full, 1 as the engine runs (still draws
// from the cached picture, only the effect drawn afresh).
// BM_EngineUpdateAndWalk is the engine's part alone, without a renderer.
//
// BM_EngineFrame interleaves a floor frame after each of its own and reports engine / floor
// as "ratio". Each frame ends by reading one pixel back, which waits until the frame is really
// drawn (llvmpipe renders on worker threads), so times are wall-clock times.
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DrawSink.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace eng;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr float kFrameDelta = 1.0f / 60.0f;
constexpr float kCellPitch = 84.0f;

std::string resourceDir() {
    if (const char* dir = std::getenv("BROVIK_RES_DIR")) {
        return dir;
    }
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "res").string();
}

// Every triangle the scene sends, as one vertex array with its indices.
class CollectingSink final : public DrawSink {
public:
    void drawTriangles(Texture*, std::span<const Vertex> vertices,
                       std::span<const int> indices) override {
        const auto base = static_cast<int>(vertices_.size());
        vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
        if (indices.empty()) {
            for (std::size_t i = 0; i < vertices.size(); ++i) {
                indices_.push_back(base + static_cast<int>(i));
            }
        } else {
            for (int i : indices) {
                indices_.push_back(base + i);
            }
        }
    }
    void drawQuad(Texture* texture, const std::array<Vertex, 4>& corners) override {
        static constexpr int kQuad[] = {0, 1, 2, 0, 2, 3};
        drawTriangles(texture, corners, kQuad);
    }

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

// "<prefix><number>.png". Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on the
// same built with operator+.
std::string frameName(const char* prefix, int number) {
    std::string name = prefix;
    name.append(std::to_string(number)).append(".png");
    return name;
}

// A fresh director with a hidden 720 x 1280 window and the game's pictures.
class Stage {
public:
    explicit Stage(bool software) {
        Director::resetInstance();
        RendererOptions options;
        options.headless = true;
        options.software = software;
        options.widthPx = kWidth;
        options.heightPx = kHeight;
        auto renderer = Renderer::create(options);
        if (!renderer) {
            return;
        }
        director().setRenderer(std::move(renderer));
        director().setView(std::make_unique<View>(Size(kWidth, kHeight)));
        director().getView()->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::FitWidth);
        FileUtils::getInstance().setSearchPaths({resourceDir() + "/images"});
        ready_ = SpriteFrameCache::getInstance().addSpriteFramesWithFile("elements.plist");
    }
    ~Stage() {
        Director::resetInstance();
        SpriteFrameCache::getInstance().removeAll();
        TextureCache::getInstance().removeAll();
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    bool ready() const { return ready_; }
    static Director& director() { return Director::getInstance(); }
    Renderer& renderer() { return *director().getRenderer(); }

    // Waits for the frame to be drawn.
    void sync() {
        std::uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer().sdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }

private:
    bool ready_ = false;
};

// The running effect: a burst that grows and fades, then a pause; started again when done.
RefPtr<Action> burst() {
    return Sequence::create({
        Spawn::create(
            {EaseExponentialOut::create(ScaleTo::create(0.5f, 2.0f)), FadeOut::create(0.5f)}),
        DelayTime::create(0.2f),
        CallFunc::create([] {}),
    });
}

struct GameScene {
    RefPtr<Scene> scene;
    RefPtr<Sprite> effect;
};

GameScene buildGameScene() {
    GameScene game;
    game.scene = Scene::create();
    Scene& scene = *game.scene;

    auto background = Sprite::create("dongri_youxi.png");
    background->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    scene.addChild(background, -1);

    const Vec2 boardOrigin(kWidth / 2.0f - 3.5f * kCellPitch, 420.0f);
    std::vector<Vec2> cells;
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            const Vec2 at(boardOrigin.x + col * kCellPitch, boardOrigin.y + row * kCellPitch);
            auto cell = Sprite::create("gridbg.png");
            cell->setPosition(at);
            scene.addChild(cell, 0);
            cells.push_back(at);
        }
    }
    // Filled cells: every second cell of the lower rows, at three opacities.
    static constexpr std::uint8_t kOpacities[] = {255, 180, 110};
    for (int i = 0; i < 30; ++i) {
        auto block = Sprite::createWithSpriteFrameName(frameName("s", i % 9));
        block->setPosition(cells[static_cast<std::size_t>(i * 2 + (i / 4) % 2)]);
        block->setOpacity(kOpacities[i % 3]);
        scene.addChild(block, 1);
    }
    // The tray: three pieces of four blocks, shown small.
    static constexpr Vec2 kShape[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int p = 0; p < 3; ++p) {
        auto piece = Node::create();
        piece->setPosition(120.0f + p * 240.0f, 220.0f);
        piece->setScale(0.6f);
        for (const Vec2 c : kShape) {
            auto block = Sprite::createWithSpriteFrameName(frameName("sprite", p + 1));
            block->setPosition(c.x * 82.0f - 41.0f, c.y * 82.0f - 41.0f);
            piece->addChild(block);
        }
        scene.addChild(piece, 2);
    }
    auto score = LabelAtlas::create("12345", "digits_score_40x52.png", 40, 52, '0');
    score->setPosition(kWidth / 2.0f, 1180.0f);
    scene.addChild(score, 3);
    auto best = LabelAtlas::create("67890", "digits_best_26x32.png", 26, 32, '0');
    best->setPosition(kWidth - 120.0f, 1110.0f);
    scene.addChild(best, 3);

    game.effect = Sprite::createWithSpriteFrameName("fx_explosion.png");
    game.effect->setPosition(cells[27]);
    scene.addChild(game.effect, 4);
    return game;
}

// The scene sends quads as four corners, bottom-left first and counter-clockwise.
void mapQuadsOnto(std::vector<Vertex>& vertices, const SpriteFrame& frame) {
    const auto w = static_cast<float>(frame.texture->width());
    const auto h = static_cast<float>(frame.texture->height());
    const float u0 = frame.rect.minX() / w;
    const float u1 = (frame.rect.minX() + frame.rect.size.width) / w;
    const float v0 = frame.rect.minY() / h;
    const float v1 = (frame.rect.minY() + frame.rect.size.height) / h;
    const Vec2 corners[] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].texCoord = corners[i % 4];
    }
}

void restartEffectIfDone(Sprite& effect) {
    if (effect.getNumberOfRunningActions() == 0) {
        effect.setScale(0.5f);
        effect.setOpacity(255);
        effect.runAction(burst());
    }
}

// The floor's geometry: the running scene's own quads, once, all showing the same 82 x 82
// frame of the sheet, so that each pixel samples the texture about one to one, as the
// scene's own pictures do.
struct FloorGeometry {
    CollectingSink sink;
    std::shared_ptr<Texture> sheet;
};

FloorGeometry floorOf() {
    FloorGeometry floor;
    Stage::director().drawScene(floor.sink);
    const std::shared_ptr<SpriteFrame> frame =
        SpriteFrameCache::getInstance().getSpriteFrameByName("s0.png");
    floor.sheet = frame->texture;
    mapQuadsOnto(floor.sink.vertices_, *frame);
    return floor;
}

void drawFloor(Renderer& renderer, const FloorGeometry& floor) {
    renderer.setDesignToPixels(Stage::director().getView()->designToPixels());
    renderer.beginFrame({0, 0, 0, 255});
    renderer.drawTriangles(floor.sheet.get(), floor.sink.vertices_, floor.sink.indices_);
    renderer.endFrame(true);
}

// The engine's frames, each followed by a floor frame on the same renderer, so that the
// machine's other load falls on both alike: the "ratio" counter is engine / floor.
void BM_EngineFrame(benchmark::State& state) {
    Stage stage(state.range(0) != 0);
    if (!stage.ready()) {
        state.SkipWithError("no window or no pictures");
        return;
    }
    const GameScene game = buildGameScene();
    Stage::director().runWithScene(game.scene);
    Stage::director().setRetainedDrawing(state.range(1) != 0);
    Stage::director().mainLoop(kFrameDelta);
    const FloorGeometry floor = floorOf();
    double engine = 0.0;
    double floorTime = 0.0;
    const auto time = [&](auto&& frame) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        stage.sync();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        const double seconds = time([&] {
            restartEffectIfDone(*game.effect);
            Stage::director().mainLoop(kFrameDelta); // update, draw, present
        });
        state.SetIterationTime(seconds);
        engine += seconds;
        floorTime += time([&] { drawFloor(stage.renderer(), floor); });
    }
    CollectingSink sink;
    Stage::director().drawScene(sink);
    state.counters["quads"] = static_cast<double>(sink.indices_.size() / 6);
    state.counters["draw_calls"] = Stage::director().getFrameStats().drawCalls;
    state.counters["floor_us"] = floorTime / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio"] = engine / floorTime;
    state.SetLabel(stage.renderer().backendName() +
                   (state.range(1) != 0 ? " retained" : " full redraw"));
}

// The engine's part alone: update and scene walk, no renderer (what the frame costs the
// main thread besides drawing).
void BM_EngineUpdateAndWalk(benchmark::State& state) {
    Stage stage(true);
    if (!stage.ready()) {
        state.SkipWithError("no window or no pictures");
        return;
    }
    const GameScene game = buildGameScene();
    Stage::director().runWithScene(game.scene);
    Stage::director().setRenderer(nullptr);
    CollectingSink sink;
    for (auto _ : state) {
        restartEffectIfDone(*game.effect);
        Stage::director().mainLoop(kFrameDelta);
        sink.vertices_.clear();
        sink.indices_.clear();
        Stage::director().drawScene(sink);
        benchmark::DoNotOptimize(sink.vertices_.data());
    }
    state.counters["quads"] = static_cast<double>(sink.indices_.size() / 6);
}

void BM_RendererFloor(benchmark::State& state) {
    Stage stage(state.range(0) != 0);
    if (!stage.ready()) {
        state.SkipWithError("no window or no pictures");
        return;
    }
    FloorGeometry floor;
    {
        const GameScene game = buildGameScene();
        Stage::director().runWithScene(game.scene);
        Stage::director().mainLoop(kFrameDelta);
        floor = floorOf();
    }
    Renderer& renderer = stage.renderer();
    for (auto _ : state) {
        drawFloor(renderer, floor);
        stage.sync();
    }
    state.counters["quads"] = static_cast<double>(floor.sink.indices_.size() / 6);
    state.counters["draw_calls"] = renderer.geometryCallsThisFrame();
    state.SetLabel(renderer.backendName());
}

BENCHMARK(BM_EngineFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineUpdateAndWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RendererFloor)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
