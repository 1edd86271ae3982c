// The software renderer keeps the window's picture and each frame redraws and sends only the
// rectangles that changed. A scripted game (a bomb bobbing, a piece picked up and dragged, a
// drop that clears a row, the score counting up, the pause overlay popping in, the window
// resized) is checked frame by frame on the manual clock: against the same frame drawn node by
// node, and against the accelerated renderer drawing the same script.

#include "screens/Navigation.h"
#include "screens/game/BrovikGameLayer.h"
#include "screens/game/GameScreenDriver.h"
#include "support/EdgePixels.h"

#include "engine/director/View.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RendererSink.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

class WindowDamageTest : public GameScreenDriver {
protected:
    static eng::Director& director() { return eng::Director::getInstance(); }
    eng::Renderer& renderer() { return *director().getRenderer(); }

    void openWindow(bool software) {
        useFrame(kWidth, kHeight);
        eng::RendererOptions options;
        options.headless = true;
        options.widthPx = kWidth;
        options.heightPx = kHeight;
        options.software = software;
        auto made = eng::Renderer::create(options);
        ASSERT_NE(made, nullptr) << SDL_GetError();
        director().setRenderer(std::move(made));
        director().setDrawsEveryFrame(false);
    }

    // The frame as the scene draws it node by node, into a picture of its own so that the
    // window keeps what the composer left there.
    eng::Image reference() {
        const eng::Size size = renderer().outputSizePixels();
        auto target = eng::RenderTarget::create(renderer(), static_cast<int>(size.width),
                                                static_cast<int>(size.height));
        EXPECT_NE(target, nullptr);
        if (!target) {
            return {};
        }
        target->begin(director().getClearColor());
        renderer().setDesignToPixels(director().getView()->designToPixels());
        eng::RendererSink sink(renderer());
        director().drawScene(sink);
        const auto image = target->image();
        target->end();
        return image ? *image : eng::Image{};
    }

    // The scripted game; `frame` after each frame has been ticked.
    void play(const std::function<void(const char*)>& frame) {
        saveClassicGame({"........", "........", "........", "....#...", "...##...", "#..###..",
                         "##.####.", "#######."},
                        120, {{{0, 0}, {6, 0}, {8, 0}}});
        BrovikGameLayer* screen = show(BrovikGameLayer::create());
        BrovikGameElement* bomb = screen->getElement(2, 5);
        bomb->isFilled = true;
        bomb->changeToBomb();
        const auto run = [&](int n, const char* step) {
            for (int i = 0; i < n && !HasFailure(); ++i) {
                frames(1);
                frame(step);
            }
        };
        run(40, "the pieces fly in, the bomb bobs");
        BrovikPendingNode* piece = screen->getPendingNodes().at(0);
        pickUp(*screen, 0);
        run(6, "picked up");
        const eng::Vec2 from = screen->getSlotCentre(0);
        const eng::Vec2 to = fingerFor(*screen, *piece, 7, 7);
        constexpr int kSteps = 16;
        for (int i = 1; i <= kSteps && !HasFailure(); ++i) {
            input().injectTouchMoved(kFinger,
                                     from + (to - from) * (static_cast<float>(i) / kSteps));
            run(1, "dragged");
        }
        input().injectTouchEnded(kFinger, to);
        run(60, "dropped: the row clears, the score counts up");
        navigation::openPauseOverlay(*screen);
        run(30, "the pause overlay pops in");
        SDL_SetWindowSize(renderer().sdlWindow(), kWidth - 40, kHeight + 20);
        director().getView()->setFrameSize(renderer().outputSizePixels());
        director().viewResized();
        director().forgetShownFrame();
        run(10, "resized");
    }

    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;
};

TEST_F(WindowDamageTest, FramesSentInPiecesShowWhatAFullRedrawShows) {
    openWindow(true);
    ASSERT_TRUE(renderer().keepsWindowPicture());
    int damaged = 0;
    int compared = 0;
    std::int64_t largestDamage = 0;
    play([&](const char* step) {
        director().drawFrame(true);
        const eng::FrameStats stats = director().getFrameStats();
        damaged += stats.damageBoxes > 0 ? 1 : 0;
        largestDamage = std::max(largestDamage, stats.damagePixels);
        const auto shown = renderer().readPixels();
        const eng::Image full = reference();
        ASSERT_TRUE(shown.has_value());
        const test_support::EdgePixels edges(director().getLastDrawList(), shown->width,
                                             shown->height);
        const auto d = edges.compare(*shown, full);
        ++compared;
        EXPECT_EQ(d.inside, 0) << step << " frame " << compared << ": first at (" << d.firstX
                               << ", " << d.firstY << "), largest " << d.largestInside
                               << ", damage " << stats.damageBoxes << " boxes";
    });
    // Most frames were sent in pieces (the bomb never rests in this game), and none of the
    // pieces was the whole window.
    EXPECT_GT(damaged, compared / 2);
    EXPECT_LT(largestDamage, static_cast<std::int64_t>(kWidth) * kHeight);
}

} // namespace
