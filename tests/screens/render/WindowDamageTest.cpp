// The software renderer keeps the window's picture and each frame redraws and sends only the
// rectangles that changed. A scripted game (a bomb bobbing, a piece picked up and dragged, a
// drop that clears a row, the score counting up, the pause overlay popping in, the window
// resized) is checked frame by frame on the manual clock: against the same frame drawn node by
// node, and against the accelerated renderer drawing the same script.

#include "screens/Navigation.h"
#include "screens/render/NodeByNode.h"
#include "screens/render/ScriptedGameDriver.h"
#include "support/EdgePixels.h"

#include "engine/director/View.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

class WindowDamageTest : public ScriptedGameDriver {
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

    // The scripted game; `frame` after each frame has been ticked.
    void play(const std::function<void(const char*)>& frame) {
        BrovikGameLayer* screen = openScriptedGame();
        const auto run = [&](int n, const char* step) {
            for (int i = 0; i < n && !HasFailure(); ++i) {
                frames(1);
                frame(step);
            }
        };
        run(40, "the pieces fly in, the bomb bobs");
        pickUp(*screen, 0);
        run(6, "picked up");
        const eng::Vec2 to = dragFirstPieceToRowSeven(*screen, 16, [&] { run(1, "dragged"); });
        input().injectTouchEnded(kFinger, to);
        run(60, "dropped: the row clears, the score counts up");
        navigation::openPauseOverlay(*screen);
        run(30, "the pause overlay pops in");
        SDL_SetWindowSize(renderer().sdlWindow(), kWidth - 40, kHeight + 20);
        director().getView()->setFrameSize(renderer().outputSizePixels());
        director().viewResized();
        director().forgetShownFrame();
        run(10, kResized);
    }

    // Pixels that differ between the renderers beyond what a sub-pixel shift of sampling or
    // of a quad's corners explains: lines and dots only (single stars of the backdrop, the
    // rims of tiles), never a patch; at most 0.9 % of the window was measured.
    static constexpr double kMaxOffShare = 0.012;
    // Pixels inside patches of differing ones: a few where scaled text is sampled apart (the
    // gain's digits); a picture of 8 x 8 pixels missing or left behind makes more.
    static constexpr long kMaxPatchPixels = 36;
    static constexpr const char* kResized = "resized";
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
        const eng::Size size = renderer().outputSizePixels();
        const eng::Image full =
            drawnNodeByNode(static_cast<int>(size.width), static_cast<int>(size.height));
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

// What the software renderer shows against what the accelerated one shows, frame by frame. The
// two sample a scaled picture differently (SDL's software scaler and GL's bilinear filter do
// not weigh the same texels alike), so a pixel may differ where the picture itself has an
// edge: it must then lie within the range of its neighbours in the other picture, or on the
// border of a draw, where the two round the corners of a quad to different pixels; and no
// patch of pixels larger than scaled text explains (a picture missing or left behind) may
// differ.
TEST_F(WindowDamageTest, TheSoftwareAndTheAcceleratedRendererShowTheSameGame) {
    constexpr int kEvery = 4;
    std::vector<eng::Image> software;
    int frame = 0;
    openWindow(true);
    play([&](const char*) {
        director().drawFrame(true);
        if (frame++ % kEvery == 0) {
            const auto shown = renderer().readPixels();
            ASSERT_TRUE(shown.has_value());
            software.push_back(*shown);
        }
    });
    TearDown();
    SetUp();
    openWindow(false);
    if (renderer().isSoftware()) {
        GTEST_SKIP() << "no accelerated renderer here";
    }
    frame = 0;
    play([&](const char* step) {
        director().drawFrame(false);
        if (frame % kEvery != 0) {
            ++frame;
            return;
        }
        const auto shown = renderer().readPixels();
        ASSERT_TRUE(shown.has_value());
        const eng::Image& other = software.at(static_cast<std::size_t>(frame / kEvery));
        ++frame;
        if (std::string(step) == kResized) {
            // The offscreen driver's GL surface keeps the size it was made with: rows beyond
            // it read back as nothing drawn. The resize is checked on the software renderer
            // against its own full redraw (the test above).
            return;
        }
        ASSERT_EQ(shown->width, other.width);
        ASSERT_EQ(shown->height, other.height);
        const test_support::EdgePixels edges(director().getLastDrawList(), shown->width,
                                             shown->height, 2);
        const long off = edges.offNeighbours(*shown, other);
        const double share = static_cast<double>(off) / (shown->width * shown->height);
        EXPECT_LE(share, kMaxOffShare) << step << " frame " << frame << ": " << off << " pixels";
        EXPECT_LE(edges.offNeighbours(*shown, other, true), kMaxPatchPixels)
            << step << " frame " << frame << ": a patch of pixels differs";
    });
}

} // namespace
