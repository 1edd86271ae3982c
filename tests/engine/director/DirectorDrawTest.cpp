/*
 * Draws small scenes with a headless software renderer and compares the pixels read back with
 * colours worked out by hand. The fixture resets the shared director, then gives it a renderer and
 * a view of 64 design units on 128 pixels, so a unit is two pixels and y flips between the two.
 * Tests put a scene on with runWithScene and take their picture through frame(), which draws
 * without a tick; mainLoop is used where time must pass or where the loop's own drawing is being
 * checked.
 */
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace eng {
namespace {

// The software renderer's blending rounds a little off exact arithmetic.
constexpr int kTolerance = 2;

::testing::AssertionResult near(Color4B actual, Color4B expected) {
    // Only red, green and blue are compared; the alpha in an expected colour has no effect. The
    // int casts in the message print the channels as numbers instead of characters.
    for (const auto& [a, e] : {std::pair{actual.r, expected.r}, std::pair{actual.g, expected.g},
                               std::pair{actual.b, expected.b}}) {
        if (std::abs(int(a) - int(e)) > kTolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                   << ") want (" << int(expected.r) << "," << int(expected.g) << ","
                   << int(expected.b) << ") within " << kTolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

// The whole path of a frame: scene graph, view transform, renderer, pixels.
class DirectorDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::resetInstance();
        RendererOptions options;
        options.headless = true;
        options.software = true;
        options.widthPx = 128;
        options.heightPx = 128;
        auto renderer = Renderer::create(options);
        // A fatal failure here makes gtest skip the test body, so no test goes on without a
        // renderer.
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        director().setRenderer(std::move(renderer));
        // 64 x 64 design units on 128 x 128 pixels.
        director().setView(std::make_unique<View>(Size(128, 128)));
        director().getView()->setDesignResolutionSize(64, 64, ResolutionPolicy::FitHeight);
    }
    void TearDown() override { Director::resetInstance(); }
    static Director& director() { return Director::getInstance(); }

    Image frame() {
        director().drawFrame(false);
        auto image = director().getRenderer()->readPixels();
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed read is
        // recorded and an empty image is handed back.
        EXPECT_TRUE(image.has_value());
        return image ? *image : Image{};
    }
};

TEST_F(DirectorDrawTest, SpriteAtAKnownPlaceAndOpacity) {
    auto scene = Scene::create();
    scene->addChild(LayerColor::create({255, 0, 0, 255}));
    // A blue 16 x 16 picture centred at (16, 48): the upper-left quarter, y being up.
    auto sprite = Sprite::createWithTexture(test::makeTexture(16, 16, {0, 0, 255, 255}));
    // In design units the sprite spans x 8 to 24 and y 40 to 56. Doubled, with y measured from the
    // top as 64 - y, that gives pixels 16 to 48 both ways.
    sprite->setPosition(16, 48);
    sprite->setOpacity(128);
    scene->addChild(sprite);
    director().runWithScene(scene);

    const Image image = frame();
    ASSERT_EQ(image.width, 128);
    // Sprite from pixel (16, 16) to (48, 48), y down.
    EXPECT_TRUE(near(image.pixelAt(32, 32), {127, 0, 128, 255})); // half blue over red
    EXPECT_TRUE(near(image.pixelAt(17, 17), {127, 0, 128, 255}));
    EXPECT_TRUE(near(image.pixelAt(14, 32), {255, 0, 0, 255})); // just left of it
    EXPECT_TRUE(near(image.pixelAt(32, 50), {255, 0, 0, 255})); // just below it
    EXPECT_TRUE(near(image.pixelAt(32, 96), {255, 0, 0, 255})); // lower half: background
}

TEST_F(DirectorDrawTest, CrossFadeBlendsTheScenes) {
    auto red = Scene::create();
    red->addChild(LayerColor::create({255, 0, 0, 255}));
    director().runWithScene(red);
    auto blue = Scene::create();
    blue->addChild(LayerColor::create({0, 0, 255, 255}));
    director().replaceScene(blue, 0.4f);
    for (int i = 0; i < 12; ++i) { // half of 24 frames
        director().mainLoop(1.0f / 60.0f);
    }
    // Half way through, the blue scene lies over the red at an alpha of about 127.5, so each gives
    // about half of the colour.
    EXPECT_TRUE(near(frame().pixelAt(64, 64), {127, 0, 128, 255}));
    for (int i = 0; i < 12; ++i) {
        director().mainLoop(1.0f / 60.0f);
    }
    EXPECT_TRUE(near(frame().pixelAt(64, 64), {0, 0, 255, 255}));
}

TEST_F(DirectorDrawTest, OnlyWhatAnOpaquePictureAtFullOpacityCoversIsLeftOut) {
    auto scene = Scene::create();
    scene->addChild(LayerColor::create({255, 0, 0, 255}));
    auto cover = Sprite::createWithTexture(test::makeTexture(64, 64, {0, 0, 255, 255}));
    cover->setPosition(32, 32);
    scene->addChild(cover);
    director().runWithScene(scene);

    struct Case {
        const char* name;
        std::uint8_t opacity;
        Color4B picture;
        float rotation;
        Color4B shown;
        // How many draws are expected to be left out: 1 when something opaque covers the whole red
        // layer, otherwise 0.
        int hidden;
    };
    const Case cases[] = {
        {"opaque", 255, {0, 0, 255, 255}, 0.0f, {0, 0, 255, 255}, 1},
        {"faded", 128, {0, 0, 255, 255}, 0.0f, {127, 0, 128, 255}, 0},
        {"a see-through picture", 255, {0, 0, 255, 128}, 0.0f, {127, 0, 128, 255}, 0},
        {"turned", 255, {0, 0, 255, 255}, 10.0f, {0, 0, 255, 255}, 0},
    };
    for (const Case& c : cases) {
        // One sprite serves all the cases, so picture, opacity and rotation are set each time and
        // nothing carries over. Turned by 10 degrees the square still covers the centre pixel but
        // no longer the corners, so the red layer has to be drawn.
        cover->initWithTexture(test::makeTexture(64, 64, c.picture));
        cover->setOpacity(c.opacity);
        cover->setRotation(c.rotation);
        const Image image = frame();
        EXPECT_TRUE(near(image.pixelAt(64, 64), c.shown)) << c.name;
        EXPECT_EQ(director().getFrameStats().hidden, c.hidden) << c.name;
    }
}

TEST_F(DirectorDrawTest, WithoutDrawingEveryFrameOnlyAskedForFramesAreDrawn) {
    auto scene = Scene::create();
    scene->addChild(LayerColor::create({255, 0, 0, 255}));
    director().runWithScene(scene);
    director().setDrawsEveryFrame(false);
    director().mainLoop(1.0f / 60.0f);
    EXPECT_EQ(director().getRenderer()->geometryCallsThisFrame(), 0) << "nothing drawn yet";

    // Taken while nothing has been drawn yet, whatever the name says; what matters is that the
    // checksum after the next tick equals it.
    const std::uint64_t red = director().getRenderer()->frameChecksum();
    scene->addChild(LayerColor::create({0, 0, 255, 255}));
    director().mainLoop(1.0f / 60.0f);
    EXPECT_EQ(director().getRenderer()->frameChecksum(), red) << "the tick drew nothing";
    EXPECT_TRUE(near(frame().pixelAt(64, 64), {0, 0, 255, 255}));

    director().setDrawsEveryFrame(true);
    scene->addChild(LayerColor::create({0, 255, 0, 255}));
    director().mainLoop(1.0f / 60.0f);
    // Read straight from the renderer, since frame() would draw by itself and hide whether the
    // tick had drawn.
    auto image = director().getRenderer()->readPixels();
    ASSERT_TRUE(image.has_value());
    EXPECT_TRUE(near(image->pixelAt(64, 64), {0, 255, 0, 255}));
}

} // namespace
} // namespace eng
