// The clear animation, the count-up and the overlays' pop-in change a few places of the screen
// a frame. On either path the picture kept between frames is mended only there: the software
// path redraws and sends those rectangles of the window, the GPU path mends its cached picture
// in them and copies it. Neither draws the whole screen again, except the frame a picture as
// large as the screen comes or goes (the overlay's dimming), and the pixels are those of a full
// redraw.

#include "screens/Navigation.h"
#include "screens/game/BrovikGameLayer.h"
#include "screens/game/GameScreenDriver.h"
#include "screens/render/NodeByNode.h"
#include "support/EdgePixels.h"

#include "engine/director/View.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawMatch.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class CacheMendingTest : public GameScreenDriver, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GameScreenDriver::SetUp();
        useFrame(kWidth, kHeight);
        eng::RendererOptions options;
        options.headless = true;
        options.widthPx = kWidth;
        options.heightPx = kHeight;
        options.software = software();
        auto made = eng::Renderer::create(options);
        ASSERT_NE(made, nullptr) << SDL_GetError();
        director().setRenderer(std::move(made));
        director().setDrawsEveryFrame(false);
    }

    bool software() const { return GetParam(); }
    static eng::Director& director() { return eng::Director::getInstance(); }
    eng::Renderer& renderer() { return *director().getRenderer(); }

    // Whether a draw as large as half the screen came, went or changed since the frame before.
    bool largeDrawChanged(const eng::DrawList& before, const eng::DrawList& now) const {
        const auto anyNew = [](const eng::DrawList& from, const eng::DrawList& in) {
            std::vector<std::uint32_t> all(in.commands().size());
            for (std::uint32_t i = 0; i < all.size(); ++i) {
                all[i] = i;
            }
            eng::DrawIndex index;
            index.build(in, all);
            for (const eng::DrawCommand& c : from.commands()) {
                if (!c.hidden && 2 * c.touched.area() >= std::int64_t{kWidth} * kHeight &&
                    !index.contains(from, c)) {
                    return true;
                }
            }
            return false;
        };
        return anyNew(now, before) || anyNew(before, now);
    }

    // One frame, drawn as the game draws it: whether it drew the whole screen again (or, on
    // the GPU, its cached picture), and what it shows against a full redraw.
    void frame(const char* step) {
        frames(1);
        director().drawFrame(software());
        const eng::FrameStats stats = director().getFrameStats();
        const bool whole = !stats.unchanged &&
                           (software() ? !stats.partial : !stats.fromCache || stats.cacheRedrawn);
        const eng::DrawList& list = director().getLastDrawList();
        const bool large = largeDrawChanged(previous_, list);
        // A large draw may go on changing for a while (the dimming fades in): when it stops, it
        // joins the cached picture, which is then drawn whole, and once more the frame after.
        if (large) {
            wholeAllowed_ = 2;
        }
        EXPECT_TRUE(!checking_ || !whole || wholeAllowed_ > 0)
            << step << " frame " << frame_ << ": drawn whole, with no large draw changed";
        if (whole && wholeAllowed_ > 0) {
            --wholeAllowed_;
        }
        previous_ = list;
        ++frame_;

        const auto shown = renderer().readPixels();
        const eng::Image full = drawnNodeByNode(kWidth, kHeight);
        ASSERT_TRUE(shown.has_value());
        const test_support::EdgePixels edges(list, kWidth, kHeight);
        const auto d = edges.compare(*shown, full);
        EXPECT_EQ(d.inside, 0) << step << " frame " << frame_ << ": first at (" << d.firstX << ", "
                               << d.firstY << "), largest " << d.largestInside;
    }

    void run(int n, const char* step) {
        for (int i = 0; i < n && !HasFailure(); ++i) {
            frame(step);
        }
    }

    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;
    eng::DrawList previous_;
    int wholeAllowed_ = 0;
    // Off while the opening draws the first pictures.
    bool checking_ = false;
    int frame_ = 0;
};

TEST_P(CacheMendingTest, ClearCountUpAndPopInMendThePictureOnlyWhereTheyDraw) {
    // Row 7 lacks its last cell; the first piece is a single block.
    saveClassicGame({"........", "........", "........", "....#...", "...##...", "#..###..",
                     "##.####.", "#######."},
                    120, {{{0, 0}, {6, 0}, {8, 0}}});
    BrovikGameLayer* screen = show(BrovikGameLayer::create());
    run(40, "the pieces fly in");
    checking_ = true;
    drop(*screen, 0, 7, 7);
    run(60, "dropped: the row clears, the score counts up");
    EXPECT_EQ(screen->getElement(7, 0)->isFilled, false) << "the row was cleared";
    navigation::openPauseOverlay(*screen);
    run(30, "the pause overlay pops in");
}

INSTANTIATE_TEST_SUITE_P(Paths, CacheMendingTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? "software" : "gpu";
                         });

} // namespace
