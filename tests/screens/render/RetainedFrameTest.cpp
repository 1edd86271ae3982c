// What a frame shows when it is put together from a cached picture of what stayed still, the
// draws that changed, opaque pictures hiding what they cover and draws regrouped by texture,
// against drawing the scene node by node: a scripted classic game (a bomb animating, a piece
// picked up and dragged across the board, a drop that clears a row, the effects and the score
// counting up), compared frame by frame on the manual clock.

#include "screens/render/ScriptedGameDriver.h"
#include "support/EdgePixels.h"
#include "support/HeadlessRenderer.h"

#include "engine/director/View.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RendererSink.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

class RetainedFrameTest : public ScriptedGameDriver {
protected:
    void SetUp() override {
        ScriptedGameDriver::SetUp();
        useFrame(kWidth, kHeight);
        auto renderer = test_support::makeHeadlessRenderer(kWidth, kHeight);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        director().setRenderer(std::move(renderer));
        // Frames are drawn here, one by one, as the window would draw them.
        director().setDrawsEveryFrame(false);
    }

    static eng::Director& director() { return eng::Director::getInstance(); }
    eng::Renderer& renderer() { return *director().getRenderer(); }

    // One frame on the manual clock, drawn as the game draws it and node by node.
    void frameAndCompare(const char* step) {
        frames(1);
        director().drawFrame(false);
        const eng::FrameStats stats = director().getFrameStats();
        cached += stats.fromCache ? 1 : 0;
        redrawn += stats.cacheRedrawn ? 1 : 0;
        repaired += stats.cacheRepaired ? 1 : 0;
        hidden = std::max(hidden, stats.hidden);
        const auto shown = renderer().readPixels();

        renderer().setDesignToPixels(director().getView()->designToPixels());
        renderer().beginFrame(director().getClearColor());
        eng::RendererSink sink(renderer());
        director().drawScene(sink);
        renderer().endFrame(false);
        const auto reference = renderer().readPixels();

        ASSERT_TRUE(shown && reference);
        // Drawing into a cached picture and copying it rounds like drawing on the window,
        // but the rasterisers may part on a pixel whose centre lies exactly on an edge.
        const test_support::EdgePixels edges(director().getLastDrawList(), kWidth, kHeight);
        const test_support::EdgePixels::Difference d = edges.compare(*shown, *reference);
        ++compared;
        EXPECT_EQ(d.inside, 0) << step << " frame " << compared << ": first at (" << d.firstX
                               << ", " << d.firstY << "), largest difference " << d.largestInside
                               << (stats.fromCache ? " (from the cache)" : "");
    }

    void framesAndCompare(int n, const char* step) {
        for (int i = 0; i < n && !HasFailure(); ++i) {
            frameAndCompare(step);
        }
    }

    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;
    int compared = 0;
    int cached = 0;
    int redrawn = 0;
    int repaired = 0;
    int hidden = 0;
};

TEST_F(RetainedFrameTest, AScriptedGameLooksAsIfDrawnNodeByNode) {
    BrovikGameLayer* screen = openScriptedGame();
    framesAndCompare(40, "the pieces fly in, the bomb bobs");

    pickUp(*screen, 0);
    framesAndCompare(8, "picked up");
    const eng::Vec2 to = dragFirstPieceToRowSeven(*screen, 24, [&] { frameAndCompare("dragged"); });
    input().injectTouchEnded(kFinger, to);
    framesAndCompare(70, "dropped: the row clears, the score counts up");
    EXPECT_EQ(screen->getElement(7, 0)->isFilled, false) << "the row was cleared";

    // The comparison covered the cached path, its drawing and mending, and the hiding of
    // covered draws.
    EXPECT_GT(cached, compared / 2);
    EXPECT_GT(redrawn, 0);
    EXPECT_GT(repaired, 0);
    EXPECT_GT(hidden, 0);
}

} // namespace
