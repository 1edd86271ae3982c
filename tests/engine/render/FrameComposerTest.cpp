/*
 * Checks that drawing a frame partly from a kept picture gives the same image as drawing
 * everything. Most tests move one sprite over a still scene, let the director draw it, then send
 * the same scene straight to the renderer and compare pixels. The frame statistics show which
 * route was taken: full drawing, a newly made picture, a mended one or one reused as it was. That
 * route depends on the frames before, so the number and order of frames in each test matter. The
 * collision test instead gives hand-made draw lists to a composer of its own. The suite runs on
 * both the software and the accelerated renderer.
 */
#include "engine/render/FrameComposer.h"

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RendererSink.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace eng {
namespace {

// Frames drawn through the director's composer (cached picture, live draws, hidden and
// regrouped draws) against the same scene sent node by node to the renderer.
class FrameComposerTest : public test::EngineTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        RendererOptions options;
        options.headless = true;
        options.software = GetParam();
        // The cached picture on both renderers; the software renderer's own way of keeping
        // the window's picture is tested in WindowDamageTest.
        options.damagePresentation = false;
        options.widthPx = 64;
        options.heightPx = 64;
        auto renderer = Renderer::create(options);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        director().setRenderer(std::move(renderer));
        director().getView()->setFrameSize(Size(64, 64));
        // Design size and frame size are both 64 by 64, so one design unit is one pixel and the
        // positions below can be read as pixels.
        director().getView()->setDesignResolutionSize(64, 64, ResolutionPolicy::FitHeight);

        scene->addChild(LayerColor::create({200, 30, 30, 255}, 64, 64));
        // Sprites are placed by their centre: the tiles sit at 8, 24, 40 and 56 along one edge,
        // clear of the mover's path. The order of adding is the painting order, and tests rely on
        // it when they pick children by position.
        for (int i = 0; i < 4; ++i) {
            auto still = Sprite::createWithTexture(tile);
            still->setPosition(8.0f + 16.0f * static_cast<float>(i), 8.0f);
            scene->addChild(still);
        }
        mover = Sprite::createWithTexture(block);
        mover->setPosition(8, 40);
        scene->addChild(mover);
        // Translucent, above the mover's path at its right end.
        auto over = Sprite::createWithTexture(glass);
        over->setPosition(52, 40);
        scene->addChild(over);
    }

    Image pixels() {
        auto image = director().getRenderer()->readPixels();
        EXPECT_TRUE(image.has_value());
        // An empty image stands in after a failed read, so the failure is reported without
        // dereferencing an empty optional.
        return image ? *image : Image{};
    }

    // The frame the director draws, checked against the scene drawn node by node.
    FrameStats frameMatchingReference() {
        director().drawFrame(false);
        // Statistics, checksum and pixels are collected before the reference is drawn, because the
        // reference goes through the same renderer and replaces the frame there.
        const FrameStats stats = director().getFrameStats();
        const std::uint64_t checksum = director().getRenderer()->frameChecksum();
        const Image shown = pixels();
        Renderer& renderer = *director().getRenderer();
        renderer.beginFrame(director().getClearColor());
        RendererSink sink(renderer);
        director().drawScene(sink);
        renderer.endFrame(false);
        const Image reference = pixels();
        int largest = 0;
        for (std::size_t i = 0; i < shown.pixels.size(); ++i) {
            // The channel values are bytes widened to int before subtracting, so the difference
            // may go negative without wrapping. A difference of up to 2 per channel is accepted,
            // as blending in another order of steps may round differently.
            largest = std::max(largest, std::abs(shown.pixels[i] - reference.pixels[i]));
        }
        EXPECT_LE(largest, 2) << (stats.fromCache ? "from the cache" : "drawn in full");
        lastChecksum = checksum;
        return stats;
    }

    std::shared_ptr<Texture> tile = test::makeTexture(14, 14, {40, 200, 40, 255}, "tile");
    std::shared_ptr<Texture> block = test::makeTexture(12, 12, {30, 30, 220, 255}, "block");
    std::shared_ptr<Texture> glass = test::makeTexture(16, 16, {255, 255, 255, 100}, "glass");
    RefPtr<Sprite> mover;
    std::uint64_t lastChecksum = 0;
};

// A picture is kept only once the same still set has been seen twice while something moves. The
// step to 12 reveals the mover and establishes the set; the step to 16 confirms it and draws the
// picture. Its 6 draws are the backdrop, four tiles and the glass, with the mover as the one live
// draw.
TEST_P(FrameComposerTest, AMovingSpriteOverAStillSceneIsDrawnOverTheCachedPicture) {
    EXPECT_FALSE(frameMatchingReference().fromCache) << "nothing known of an earlier frame";
    const FrameStats first = frameMatchingReference();
    EXPECT_FALSE(first.fromCache) << "nothing moves: drawn as it is";
    EXPECT_EQ(first.hidden, 0);

    mover->setPositionX(12);
    EXPECT_FALSE(frameMatchingReference().fromCache) << "the still set is new";
    mover->setPositionX(16);
    const FrameStats cached = frameMatchingReference();
    EXPECT_TRUE(cached.cacheRedrawn);
    EXPECT_TRUE(cached.fromCache);
    EXPECT_EQ(cached.liveDraws, 1);
    EXPECT_EQ(cached.cachedDraws, 6);
    // The mover is 12 wide and the glass 16, so at 36 the mover ends at 42 and the glass begins at
    // 44. They do not meet yet, and the glass can stay in the picture.
    for (float x = 20; x <= 36; x += 4) {
        mover->setPositionX(x);
        const FrameStats stats = frameMatchingReference();
        EXPECT_TRUE(stats.fromCache) << x;
        EXPECT_FALSE(stats.cacheRedrawn) << x;
        EXPECT_EQ(stats.liveDraws, 1) << x;
    }
    // Under the glass, the glass must be drawn after the mover: it turns live, and the
    // cached picture is mended to one without it.
    mover->setPositionX(40);
    const FrameStats under = frameMatchingReference();
    EXPECT_TRUE(under.fromCache);
    EXPECT_TRUE(under.cacheRepaired);
    EXPECT_FALSE(under.cacheRedrawn);
    EXPECT_EQ(under.liveDraws, 2);
    EXPECT_EQ(under.cachedDraws, 5);
}

// Position 20 is visited twice with another frame between. Equal checksums show that the value
// describes what the frame contains, not whether or how the kept picture was used to make it.
TEST_P(FrameComposerTest, ChecksumsOfCachedFramesAreThoseOfTheFrames) {
    mover->setPositionX(12);
    frameMatchingReference();
    mover->setPositionX(16);
    frameMatchingReference();
    mover->setPositionX(20);
    EXPECT_TRUE(frameMatchingReference().fromCache);
    const std::uint64_t at20 = lastChecksum;
    mover->setPositionX(24);
    frameMatchingReference();
    EXPECT_NE(lastChecksum, at20);
    mover->setPositionX(20);
    frameMatchingReference();
    EXPECT_EQ(lastChecksum, at20);
}

TEST_P(FrameComposerTest, AChangedStillDrawIsNotShownFromTheOldPicture) {
    // These three frames bring the composer to the state where the picture exists and is reused.
    for (float x = 12; x <= 20; x += 4) {
        mover->setPositionX(x);
        frameMatchingReference();
    }
    // Child 0 is the backdrop, so child 1 is the first tile.
    scene->getChildren()[1]->setOpacity(128); // a tile fades
    mover->setPositionX(24);
    const FrameStats changed = frameMatchingReference();
    EXPECT_TRUE(changed.cacheRepaired) << "the old tile leaves the picture";
    // The mover and the faded tile. A draw that has just changed is not yet known to be still, so
    // it spends one frame live; at the next step it is unchanged and goes back into the picture,
    // leaving 1.
    EXPECT_EQ(changed.liveDraws, 2);
    mover->setPositionX(28);
    const FrameStats settled = frameMatchingReference();
    EXPECT_TRUE(settled.cacheRepaired) << "the faded tile joins it";
    EXPECT_EQ(settled.liveDraws, 1);
    mover->setPositionX(32);
    const FrameStats after = frameMatchingReference();
    EXPECT_TRUE(after.fromCache);
    EXPECT_FALSE(after.cacheRepaired || after.cacheRedrawn);

    // Everything changes at once (a fade of the whole scene): too much to mend.
    scene->setOpacity(200);
    mover->setPositionX(36);
    EXPECT_FALSE(frameMatchingReference().fromCache);
}

TEST_P(FrameComposerTest, AStillDrawThatTurnsAdditiveIsDrawnAnewAndHidesNothing) {
    for (float x = 12; x <= 20; x += 4) {
        mover->setPositionX(x);
        frameMatchingReference();
    }
    // The glass starts to glow: the same quad, another blend mode.
    static_cast<Sprite*>(scene->getChildren().back().get())->setBlendMode(BlendMode::Additive);
    mover->setPositionX(24);
    const FrameStats glowing = frameMatchingReference();
    // Either mending or drawing in full is acceptable here; what must not happen is reuse of the
    // old picture untouched.
    EXPECT_TRUE(glowing.cacheRepaired || !glowing.fromCache);
    // From 40 on the mover passes beneath the glowing glass, so the pixel comparison would reveal
    // a draw wrongly left out as covered.
    for (float x = 28; x <= 48; x += 4) {
        mover->setPositionX(x);
        frameMatchingReference();
    }
}

// Draws of a list made here: a still backdrop, a moving block and a tile whose colour changes
// while its hash is made to collide with the old one's.
TEST_P(FrameComposerTest, ADrawWhoseHashCollidesWithTheOldOnesIsNotShownFromTheOldPicture) {
    Renderer& renderer = *director().getRenderer();
    const Size size = renderer.outputSizePixels();
    FrameComposer composer;
    const auto quad = [](float x0, float y0, float x1, float y1, Color4B c) {
        return std::array<Vertex, 4>{{{{x0, y0}, c, {0, 1}},
                                      {{x1, y0}, c, {1, 1}},
                                      {{x1, y1}, c, {1, 0}},
                                      {{x0, y1}, c, {0, 0}}}};
    };
    constexpr int kQuad[] = {0, 1, 2, 0, 2, 3};
    const Color4B green{40, 200, 40, 255};
    const Color4B blue{30, 30, 220, 255};
    std::uint64_t greenHash = 0;
    // Five frames with a green tile give the composer time to keep it. From frame 5 the tile is
    // blue but carries the green tile's hash, so a composer comparing hashes alone would go on
    // showing green.
    for (int frame = 0; frame < 8; ++frame) {
        DrawList list;
        list.begin({}, size, {0, 0, 0, 255});
        list.add(nullptr, quad(0, 0, 64, 64, {200, 30, 30, 255}), kQuad, true);
        const float x = 4.0f * static_cast<float>(frame);
        list.add(nullptr, quad(x, 40, x + 8, 48, {255, 255, 255, 255}), kQuad, true);
        const bool late = frame >= 5;
        // Set after the backdrop and the block were added, so only the tile is clipped. Its quad
        // spans rows 10 to 29, of which rows up to 20 remain.
        list.setState({BlendMode::Alpha, true, {0, 0, 63, 20}});
        list.add(nullptr, quad(10, 10, 30, 30, late ? blue : green), kQuad, true);
        if (!late) {
            greenHash = list.commands().back().hash;
        } else {
            list.commands().back().hash = greenHash; // a collision, on purpose
        }
        composer.compose(renderer, list, false);
        if (frame == 4) {
            EXPECT_TRUE(composer.lastFrame().fromCache || composer.lastFrame().unchanged ||
                        composer.lastFrame().damageBoxes > 0)
                << "the tile is shown from what was kept";
        }
        const Image shown = pixels();
        const Color4B expected = late ? blue : green;
        // Byte offset of pixel (15, 15) in a 64 wide image with 4 bytes per pixel: (15 * 64 + 15)
        // * 4 = 3900. It lies inside the tile and its clip.
        const std::size_t at = (15u * 64u + 15u) * 4u;
        ASSERT_EQ(shown.pixels.size(), 64u * 64u * 4u);
        EXPECT_EQ(shown.pixels[at + 0], expected.r) << "frame " << frame;
        EXPECT_EQ(shown.pixels[at + 2], expected.b) << "frame " << frame;
        // Row 25 is inside the tile's quad but beyond the clip's last row, 20, so the backdrop's
        // red of 200 must remain in each frame.
        const std::size_t clipped = (25u * 64u + 15u) * 4u; // above the clip: the backdrop
        EXPECT_EQ(shown.pixels[clipped + 0], 200) << "frame " << frame;
    }
}

// The same steps are served from the kept picture in the first test from 16 on, so here the switch
// alone accounts for the full drawing.
TEST_P(FrameComposerTest, WithoutRetainingEveryFrameIsDrawnInFull) {
    director().setRetainedDrawing(false);
    for (float x = 12; x <= 32; x += 4) {
        mover->setPositionX(x);
        EXPECT_FALSE(frameMatchingReference().fromCache);
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, FrameComposerTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& kind) {
                             // GoogleTest requires instance names to be unique and made of letters
                             // and digits, hence words instead of the bare parameter.
                             return kind.param ? "Software" : "Accelerated";
                         });

} // namespace
} // namespace eng
