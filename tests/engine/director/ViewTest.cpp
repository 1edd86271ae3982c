/*
 * Checks the mapping between a window's pixels and design units under the fit policies, and how it
 * behaves when the window is resized. A test builds a View from a frame size in pixels, sets a
 * design size and policy, then compares visible size, origin and scale or sends points through
 * designToPixels and pixelsToDesign. Pixel y runs down and design y up, so the mapping flips y.
 * The view remembers its design size: a new frame size refits it at once, and a moved origin goes
 * back to zero when a different design size is set.
 */
#include "engine/director/View.h"

#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

using test::expectNear;

TEST(ViewTest, PoliciesGiveTheVisibleSize) {
    struct Case {
        const char* name;
        Size frame;
        ResolutionPolicy policy;
        Size visible;
        float scale;
    };
    const Case cases[] = {
        // A tall phone fitted by width: the visible height grows.
        {"1080x2160 fit width", {1080, 2160}, ResolutionPolicy::FitWidth, {720, 1440}, 1.5f},
        // A 16:9 phone fitted by height: exactly the design size.
        {"1080x1920 fit height", {1080, 1920}, ResolutionPolicy::FitHeight, {720, 1280}, 1.5f},
        {"900x1280 fit height", {900, 1280}, ResolutionPolicy::FitHeight, {900, 1280}, 1.0f},
        {"320x480 fit height", {320, 480}, ResolutionPolicy::FitHeight, {853.333f, 1280}, 0.375f},
        {"1080x1920 fit width", {1080, 1920}, ResolutionPolicy::FitWidth, {720, 1280}, 1.5f},
        {"1080x2160 show all", {1080, 2160}, ResolutionPolicy::ShowAll, {720, 1280}, 1.5f},
    };
    for (const Case& c : cases) {
        // The fitted axis sets the scale and the other axis shows whatever fits: for 320 x 480 by
        // height, 480 / 1280 = 0.375, and 320 / 0.375 = 853.333 units of width.
        View view(c.frame);
        view.setDesignResolutionSize(720, 1280, c.policy);
        EXPECT_NEAR(view.getVisibleSize().width, c.visible.width, 1e-3f) << c.name;
        EXPECT_NEAR(view.getVisibleSize().height, c.visible.height, 1e-3f) << c.name;
        EXPECT_EQ(view.getVisibleOrigin(), Vec2(0, 0)) << c.name;
        EXPECT_FLOAT_EQ(view.getScaleX(), c.scale) << c.name;
        EXPECT_FLOAT_EQ(view.getScaleY(), c.scale) << c.name;
    }
}

TEST(ViewTest, DesignToPixelsFlipsYAndScales) {
    View view({1080, 2160});
    view.setDesignResolutionSize(720, 1280, ResolutionPolicy::FitWidth);
    const AffineTransform t = view.designToPixels();
    expectNear(t.apply({0, 0}), {0, 2160});       // design origin: bottom-left pixel
    expectNear(t.apply({720, 1440}), {1080, 0});  // top-right of the visible area
    expectNear(t.apply({360, 720}), {540, 1080}); // centre
    expectNear(view.pixelsToDesign({0, 0}), {0, 1440});
    expectNear(view.pixelsToDesign({1080, 2160}), {720, 0});
    // Points sent there and back check that the two mappings undo each other away from the corners
    // and the centre too.
    for (const Vec2 p : {Vec2{12.5f, 700.0f}, Vec2{719.0f, 3.0f}}) {
        expectNear(view.pixelsToDesign(t.apply(p)), p);
    }
}

TEST(ViewTest, ShowAllCentresTheDesignAreaBetweenBars) {
    View view({1080, 2160});
    view.setDesignResolutionSize(720, 1280, ResolutionPolicy::ShowAll);
    // 720 x 1280 at 1.5 is 1080 x 1920: 120 px bars above and below.
    expectNear(view.designToPixels().apply({0, 0}), {0, 2040});
    // ShowAll takes the smaller of 1080 / 720 = 1.5 and 2160 / 1280 = 1.6875, since the larger
    // would push the width out of the frame.
    expectNear(view.designToPixels().apply({720, 1280}), {1080, 120});
    expectNear(view.pixelsToDesign({540, 1080}), {360, 640});
}

TEST(ViewTest, ExactFitStretchesEachAxis) {
    View view({1440, 1280});
    view.setDesignResolutionSize(720, 1280, ResolutionPolicy::ExactFit);
    // 1440 / 720 = 2 and 1280 / 1280 = 1: with a scale for each axis the design area fills the
    // frame, with neither bars nor extra units.
    EXPECT_FLOAT_EQ(view.getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(view.getScaleY(), 1.0f);
    EXPECT_EQ(view.getVisibleSize(), Size(720, 1280));
}

TEST(ViewTest, ResizingTheFrameRefitsAndEmptyFramesStayFinite) {
    View view({1080, 1920});
    view.setDesignResolutionSize(720, 1280, ResolutionPolicy::FitWidth);
    view.setFrameSize({1080, 2160});
    EXPECT_NEAR(view.getVisibleSize().height, 1440.0f, 1e-3f);
    // A frame without size gives no usable scale, so the way back must avoid dividing by zero; the
    // test asks for finite numbers, not for particular ones.
    view.setFrameSize({0, 0});
    const Vec2 p = view.pixelsToDesign({10, 10});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(ViewTest, WithoutADesignResolutionDesignUnitsArePixels) {
    View view({320, 480}, "brovik");
    EXPECT_EQ(view.getName(), "brovik");
    EXPECT_EQ(view.getVisibleSize(), Size(320, 480));
    // One unit is one pixel, but y still flips: the bottom-left corner is the origin.
    expectNear(view.pixelsToDesign({0, 480}), {0, 0});
}

// A resized window keeps the visible area's centre where the layout put it: the design area
// stays in place and centred whatever the new shape, and pixels map both ways through the
// moved origin.
TEST(ViewTest, ResizingKeepsTheVisibleCentreAndMapsPixelsThroughTheMovedOrigin) {
    struct Case {
        Size frame;
        ResolutionPolicy policy;
        Vec2 origin;
        Size visible;
    };
    // Laid out at 540 x 960 fitted by height: visible 720 x 1280, centre (360, 640).
    const Case cases[] = {
        {{800, 600}, ResolutionPolicy::FitHeight, {-493.333f, 0}, {1706.667f, 1280}},
        {{400, 900}, ResolutionPolicy::FitWidth, {0, -170}, {720, 1620}},
        {{1080, 1920}, ResolutionPolicy::FitHeight, {0, 0}, {720, 1280}},
    };
    for (const Case& c : cases) {
        View view({540, 960});
        view.setDesignResolutionSize(720, 1280, ResolutionPolicy::FitHeight);
        view.setFrameSize(c.frame);
        // The design size is unchanged, so the centre (360, 640) is kept. For 800 x 600 the scale
        // is 600 / 1280 = 0.46875, the width 800 / 0.46875 = 1706.667 and the origin 360 - 853.333
        // = -493.333. For 400 x 900 by width the height is 1620 and the origin 640 - 810 = -170.
        view.setDesignResolutionSize(720, 1280, c.policy);
        expectNear(view.getVisibleOrigin(), c.origin);
        EXPECT_NEAR(view.getVisibleSize().width, c.visible.width, 1e-3f);
        EXPECT_NEAR(view.getVisibleSize().height, c.visible.height, 1e-3f);
        // The visible area's corners are the window's corners; the design centre its middle.
        const AffineTransform t = view.designToPixels();
        expectNear(t.apply(c.origin), {0, c.frame.height});
        expectNear(t.apply(c.origin + Vec2(c.visible.width, c.visible.height)), {c.frame.width, 0});
        expectNear(t.apply({360, 640}), {c.frame.width * 0.5f, c.frame.height * 0.5f});
        for (const Vec2 p : {Vec2{0, 0}, Vec2{719, 1279}, Vec2{-100, 50}}) {
            expectNear(view.pixelsToDesign(t.apply(p)), p);
        }
    }
}

TEST(ViewTest, ANewDesignSizeStartsAgainFromTheOrigin) {
    View view({540, 960});
    view.setDesignResolutionSize(720, 1280, ResolutionPolicy::FitHeight);
    view.setFrameSize({800, 600});
    // Makes sure the resize did move the origin; otherwise finding it at (0, 0) below would prove
    // nothing.
    ASSERT_NE(view.getVisibleOrigin(), Vec2(0, 0));
    view.setDesignResolutionSize(640, 960, ResolutionPolicy::FitHeight);
    EXPECT_EQ(view.getVisibleOrigin(), Vec2(0, 0));
}

} // namespace
} // namespace eng
