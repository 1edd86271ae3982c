// A desktop window resized under the running screens: the whole design area stays on screen,
// centred; the background and the overlays' mask cover the visible area; the header keeps to
// its edges; screens made after the resize line up with those made before; and a touch at
// the pixel where a button is drawn reaches it.

#include "screens/MenuFlowFixture.h"
#include "screens/assets/WorldBox.h"
#include "screens/common/DesignResolution.h"
#include "screens/overlays/BrovikPauseLayer.h"

#include "engine/director/View.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace assets_test {
namespace {

struct Frame {
    float width;
    float height;
};

// Wide, tall, very wide, very tall, and back to where the game started.
const Frame kResizes[] = {{800, 600}, {400, 900}, {1600, 900}, {300, 1000}, {540, 960}};

class WindowResizeTest : public MenuFlowFixture {
protected:
    void SetUp() override {
        MenuFlowFixture::SetUp();
        useFrame(540, 960);
        layoutAtLaunch_ = layoutArea();
    }

    eng::View& view() { return *director().getView(); }

    // What the window runner and the app do when the window gets a new size.
    void resizeTo(Frame frame) {
        view().setFrameSize({frame.width, frame.height});
        applyDesignResolution();
        director().viewResized();
        frames(1);
    }

    // The 720 x 1280 design area as the screens laid it out at launch.
    eng::Rect designArea() const {
        return {layoutAtLaunch_.width * 0.5f - 360.0f, BrovikGameManage::offsetY, 720.0f, 1280.0f};
    }

    static bool covers(const eng::Rect& outer, const eng::Rect& inner) {
        constexpr float kSlack = 0.01f;
        return outer.minX() <= inner.minX() + kSlack && outer.maxX() >= inner.maxX() - kSlack &&
               outer.minY() <= inner.minY() + kSlack && outer.maxY() >= inner.maxY() - kSlack;
    }

    void expectDesignAreaShownAndCentred() {
        const eng::Rect visible = visibleArea();
        const eng::Rect design = designArea();
        EXPECT_TRUE(covers(visible, design)) << describe(visible) << " " << describe(design);
        EXPECT_NEAR(visible.minX() + visible.maxX(), design.minX() + design.maxX(), 0.01f);
        EXPECT_NEAR(visible.minY() + visible.maxY(), design.minY() + design.maxY(), 0.01f);
    }

    // The pixel where a world point is drawn, and the point a touch there is taken for.
    eng::Vec2 touchAtPixelOf(eng::Vec2 world) {
        const eng::Vec2 pixel = view().designToPixels().apply(world);
        const eng::Size frame = view().getFrameSize();
        EXPECT_TRUE(pixel.x >= 0 && pixel.x <= frame.width && pixel.y >= 0 &&
                    pixel.y <= frame.height)
            << "drawn off the window at " << pixel.x << ", " << pixel.y;
        return view().pixelsToDesign(pixel);
    }

    eng::Size layoutAtLaunch_;
};

std::string named(Frame frame) {
    return std::to_string(static_cast<int>(frame.width)) + "x" +
           std::to_string(static_cast<int>(frame.height));
}

TEST_F(WindowResizeTest, TheGameAndItsPauseOverlayRefitToEveryWindowShape) {
    BrovikGameLayer* screen = show(BrovikGameLayer::create());
    navigation::openPauseOverlay(*screen);
    seconds(0.5);
    auto* pause = firstChild<BrovikPauseLayer>(*screen);
    ASSERT_NE(pause, nullptr);
    const eng::Node& background = *screen->getChildren().front();
    for (const Frame frame : kResizes) {
        SCOPED_TRACE(named(frame));
        resizeTo(frame);
        expectDesignAreaShownAndCentred();
        const eng::Rect visible = visibleArea();
        EXPECT_TRUE(covers(worldBox(background), visible)) << describe(worldBox(background));
        ASSERT_NE(pause->getMask(), nullptr);
        EXPECT_TRUE(covers(worldBox(*pause->getMask()), visible))
            << describe(worldBox(*pause->getMask()));
        for (const char* name : {"btnprev", "btnreplay", "scorePlate", "bestPlate"}) {
            eng::Widget* widget = eng::seekWidgetByName(screen, name);
            ASSERT_NE(widget, nullptr) << name;
            EXPECT_TRUE(covers(visible, worldBox(*widget)))
                << name << " " << describe(worldBox(*widget));
        }
        EXPECT_TRUE(covers(visible, worldBox(*eng::seekWidgetByName(pause, "panel"))));
    }
    // A click on the resume button as drawn in the last window closes the overlay.
    resizeTo({1600, 900});
    tapAt(touchAtPixelOf(centreOf(*button(pause->getLayout(), "btnplay"))));
    frames(1);
    EXPECT_EQ(firstChild<BrovikPauseLayer>(*screen), nullptr);
}

TEST_F(WindowResizeTest, OnWideWindowsTheHeaderStaysWithTheBoardWithinTheDesignWidth) {
    for (const Frame launch : {Frame{540, 960}, Frame{1100, 500}, Frame{2400, 600}}) {
        SCOPED_TRACE(named(launch));
        useFrame(launch.width, launch.height);
        layoutAtLaunch_ = layoutArea();
        BrovikGameLayer* screen = show(BrovikGameLayer::create());
        for (const Frame frame : {launch, Frame{1600, 900}, Frame{400, 900}}) {
            SCOPED_TRACE(named(frame));
            resizeTo(frame);
            const eng::Rect design = designArea();
            const eng::Rect visible = visibleArea();
            for (const char* name : {"btnprev", "bestPlate"}) {
                const eng::Rect box = worldBox(*eng::seekWidgetByName(screen, name));
                EXPECT_TRUE(covers(design, box)) << name << " " << describe(box);
                EXPECT_TRUE(covers(visible, box)) << name << " " << describe(box);
            }
            // As on a phone: the pause button over the board's left edge, the best plate
            // over its right one.
            const float boardLeft = screen->getPointByRowCol(0, 0).x - 41.0f;
            EXPECT_LT(
                std::abs(worldBox(*eng::seekWidgetByName(screen, "btnprev")).minX() - boardLeft),
                60.0f);
        }
    }
}

TEST_F(WindowResizeTest, AMenuMadeAfterAResizeLinesUpWithTheOneBefore) {
    BrovikMainMenuLayer* first = launchMenu();
    ASSERT_NE(first, nullptr);
    const eng::Vec2 classicAtLaunch = centreOf(*button(first, "btnplay"));
    for (const Frame frame : kResizes) {
        SCOPED_TRACE(named(frame));
        resizeTo(frame);
        EXPECT_EQ(centreOf(*button(first, "btnplay")), classicAtLaunch);
        director().replaceScene(navigation::mainMenuScene());
        frames(2);
        BrovikMainMenuLayer* menu = menuOnStage();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu, first);
        expectDesignAreaShownAndCentred();
        const eng::Vec2 classic = centreOf(*button(menu, "btnplay"));
        EXPECT_NEAR(classic.x, classicAtLaunch.x, 0.01f);
        EXPECT_NEAR(classic.y, classicAtLaunch.y, 0.01f);
        EXPECT_TRUE(covers(worldBox(*menu->getChildren().front()), visibleArea()));
        first = menu;
    }
    // The Classic button, clicked where it is drawn, opens the game.
    resizeTo({400, 900});
    tapAt(touchAtPixelOf(centreOf(*button(first, "btnplay"))));
    fadeThrough();
    EXPECT_NE(onStage<BrovikGameLayer>(), nullptr);
}

} // namespace
} // namespace assets_test
