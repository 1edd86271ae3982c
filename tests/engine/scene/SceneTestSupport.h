#pragma once

#include "engine/director/Director.h"
#include "engine/director/EngineReset.h"
#include "engine/director/ManualClock.h"
#include "engine/director/View.h"
#include "engine/math/Color4B.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Vertex.h"
#include "engine/scene/DrawSink.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng::test {

// Keeps what the scene sends to be drawn, one entry per call.
class RecordingSink final : public DrawSink {
public:
    struct Draw {
        Texture* texture = nullptr;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };

    void drawTriangles(Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override {
        draws.push_back(
            {texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
    }
    void drawQuad(Texture* texture, const std::array<Vertex, 4>& corners) override {
        draws.push_back({texture, {corners.begin(), corners.end()}, {}});
    }

    std::vector<Draw> draws;
};

// A node that draws nothing but notes its name in `log` whenever it is drawn.
class LoggingNode : public Node {
public:
    LoggingNode(std::string label, std::vector<std::string>& log) : log_(log) {
        setName(std::move(label));
    }
    void draw(DrawSink&, const AffineTransform&, std::uint8_t) override {
        log_.push_back(getName());
    }

private:
    std::vector<std::string>& log_;
};

// Sets `flag` when destroyed: shows when the scene graph lets a node go.
class DeathWatchNode : public Node {
public:
    explicit DeathWatchNode(bool& flag) : flag_(flag) {}
    ~DeathWatchNode() override { flag_ = true; }

private:
    bool& flag_;
};

inline std::shared_ptr<Texture> makeTexture(int width, int height,
                                            Color4B colour = {255, 255, 255, 255},
                                            const std::string& name = "test") {
    return Texture::fromImage(Image::filled(width, height, colour), name);
}

// A fresh director with a 720 x 1280 view and a running scene, driven by a manual clock.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetEngine();
        director().setView(std::make_unique<View>(Size(720.0f, 1280.0f)));
        director().getView()->setDesignResolutionSize(720.0f, 1280.0f, ResolutionPolicy::FitHeight);
        scene = Scene::create();
        director().runWithScene(scene);
    }

    void TearDown() override {
        scene.reset();
        resetEngine();
    }

    static Director& director() { return Director::getInstance(); }
    EventDispatcher& dispatcher() { return director().getEventDispatcher(); }

    void advanceFrames(int count) {
        ManualClock clock(director());
        clock.advanceFrames(count);
    }

    // Frames run until `done` holds, at most `limit`; the number of frames, or -1.
    int framesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int frame = 1; frame <= limit; ++frame) {
            advanceFrames(1);
            if (done()) {
                return frame;
            }
        }
        return -1;
    }

    RefPtr<Scene> scene;
};

inline void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace eng::test
