/*
 * Checks that small pictures packed together on an atlas page look and behave like textures of
 * their own. Pictures are saved as PNG files, loaded through a TextureCache, drawn by a headless
 * renderer and read back as pixels, then compared with the same picture drawn from a separate
 * texture. The suite runs twice, once with the software renderer and once without it. One test
 * also lets the renderer go while the textures live on, to see that a later renderer can still
 * draw them.
 */
#include "engine/render/TextureAtlas.h"

#include "support/TempDir.h"

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace eng {
namespace {

constexpr Color4B kWhite{255, 255, 255, 255};

// Four coloured quadrants, a half-transparent one among them: edges that bleed show.
Image quadrants(int size) {
    // The whole picture starts red and the loop repaints three quarters of it. At size 32 the red
    // stays where x and y are both below 16.
    Image image = Image::filled(size, size, {220, 30, 30, 255});
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (x >= size / 2 && y < size / 2) {
                image.setPixel(x, y, {30, 200, 40, 255});
            } else if (x < size / 2 && y >= size / 2) {
                image.setPixel(x, y, {40, 40, 230, 128});
            } else if (x >= size / 2 && y >= size / 2) {
                image.setPixel(x, y, {250, 250, 250, 255});
            }
        }
    }
    return image;
}

std::unique_ptr<Renderer> headless(bool software) {
    RendererOptions options;
    options.headless = true;
    options.software = software;
    // 96 is three times the 32 pixels of the quadrants picture, and `drawn` uses the same number
    // for its corners.
    options.widthPx = 96;
    options.heightPx = 96;
    return Renderer::create(options);
}

// The frame drawn magnified three times over the whole target, on black.
Image drawn(Renderer& renderer, const SpriteFrame& frame) {
    const float tw = static_cast<float>(frame.texture->width());
    const float th = static_cast<float>(frame.texture->height());
    // The frame may cover just part of its texture, so its rect is divided by the texture's size
    // to get coordinates from 0 to 1. For a picture on a page, that selects its own area of the
    // page.
    const float u0 = frame.rect.minX() / tw;
    const float u1 = frame.rect.maxX() / tw;
    const float v0 = frame.rect.minY() / th;
    const float v1 = frame.rect.maxY() / th;
    // The corners at y 0 take v1, the bottom row of the picture, and those at y 96 take v0,
    // because positions run upwards while picture rows run downwards.
    const std::array<Vertex, 4> corners = {{{{0, 0}, kWhite, {u0, v1}},
                                            {{96, 0}, kWhite, {u1, v1}},
                                            {{96, 96}, kWhite, {u1, v0}},
                                            {{0, 96}, kWhite, {u0, v0}}}};
    renderer.beginFrame({0, 0, 0, 255});
    renderer.drawQuad(frame.texture.get(), corners);
    renderer.endFrame(false);
    auto image = renderer.readPixels();
    return image ? *image : Image{};
}

// The parameter goes straight to `headless`: true asks for the software renderer.
class TextureAtlasTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // The files differ in what they test: white and clear are small enough to share a page,
        // and wide, at 600 pixels, is too large for one. late.png holds the same picture as
        // quadrants.png under another name, so it counts as a new image that can still be compared
        // with `fromOwnOn`.
        ASSERT_TRUE(Image::filled(30, 30, kWhite).savePng(dir.file("white.png")));
        ASSERT_TRUE(Image::filled(20, 50, {0, 0, 0, 0}).savePng(dir.file("clear.png")));
        ASSERT_TRUE(quadrants(32).savePng(dir.file("quadrants.png")));
        ASSERT_TRUE(Image::filled(600, 20, kWhite).savePng(dir.file("wide.png")));
        ASSERT_TRUE(quadrants(32).savePng(dir.file("late.png")));
    }

    // The quadrants from a texture of their own, drawn as `drawn` draws.
    static Image fromOwnOn(Renderer& renderer) {
        return drawn(renderer,
                     *SpriteFrame::wholeTexture(Texture::fromImage(quadrants(32), "own")));
    }
    void TearDown() override { TextureCache::getInstance().removeAll(); }

    TempDir dir;
};

TEST_P(TextureAtlasTest, SmallPicturesShareAPageAndKeepTheirOwnNamesAndSizes) {
    TextureCache cache;
    const auto white = cache.addImage(dir.file("white.png"));
    const auto clear = cache.addImage(dir.file("clear.png"));
    const auto wide = cache.addImage(dir.file("wide.png"));
    // This picture would fit on a page by its size, as the 32-pixel ones in the other tests do, so
    // a null page here comes from Packing::Never alone.
    const auto sheet = cache.addImage(dir.file("quadrants.png"), TextureCache::Packing::Never);
    ASSERT_TRUE(white && clear && wide && sheet);
    EXPECT_EQ(cache.atlasPageCount(), 1u);
    ASSERT_NE(white->page(), nullptr);
    EXPECT_EQ(white->page(), clear->page());
    EXPECT_EQ(wide->page(), nullptr) << "too large to gain anything";
    EXPECT_EQ(sheet->page(), nullptr) << "asked to stay alone";
    EXPECT_EQ(clear->width(), 20);
    EXPECT_EQ(clear->height(), 50);
    EXPECT_TRUE(white->isOpaque());
    EXPECT_FALSE(clear->isOpaque());

    const auto frame = SpriteFrame::wholeTexture(white);
    // The frame of a packed picture points at the page, not at the picture's own Texture, while
    // its name, size and opacity stay those of the picture.
    EXPECT_EQ(frame->texture, white->page());
    EXPECT_EQ(frame->name, dir.file("white.png"));
    EXPECT_EQ(frame->originalSize, Size(30, 30));
    EXPECT_TRUE(frame->opaque);
    // The last pixel of a 30 x 30 picture: frame coordinates count from the picture's own corner,
    // wherever it lies on the page.
    EXPECT_EQ(frame->pixelAt(29, 29), kWhite);
    EXPECT_EQ(SpriteFrame::wholeTexture(clear)->pixelAt(0, 0), Color4B(0, 0, 0, 0));
}

TEST_P(TextureAtlasTest, APackedPictureDrawsAsItsOwnTextureWould) {
    auto renderer = headless(GetParam());
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    TextureCache cache;
    // Neighbours of other colours on every side in the page.
    ASSERT_NE(cache.addImage(dir.file("white.png")), nullptr);
    // Added between the other two, so that sampling past its edge would bring in white or
    // transparent pixels and show up in the comparison.
    const auto packed = cache.addImage(dir.file("quadrants.png"));
    ASSERT_NE(cache.addImage(dir.file("clear.png")), nullptr);
    ASSERT_NE(packed, nullptr);
    ASSERT_NE(packed->page(), nullptr);
    const auto alone = Texture::fromImage(quadrants(32), "alone");

    const Image fromPage = drawn(*renderer, *SpriteFrame::wholeTexture(packed));
    const Image fromOwn = drawn(*renderer, *SpriteFrame::wholeTexture(alone));
    ASSERT_EQ(fromPage.pixels.size(), fromOwn.pixels.size());
    // Keeps the largest difference found in any one channel of any pixel. Up to 2 steps out of 255
    // are accepted, which leaves room for rounding in the texture coordinates but not for a
    // neighbour's colour.
    int largest = 0;
    for (std::size_t i = 0; i < fromPage.pixels.size(); ++i) {
        largest = std::max(largest, std::abs(fromPage.pixels[i] - fromOwn.pixels[i]));
    }
    EXPECT_LE(largest, 2);
}

TEST_P(TextureAtlasTest, UploadedPicturesLetGoOfTheirPixelsAndGetThemBackWhenAsked) {
    TextureCache cache;
    // Declared outside the block so that both textures outlive the first renderer.
    std::shared_ptr<Texture> packed;
    std::shared_ptr<Texture> wide;
    {
        auto first = headless(GetParam());
        ASSERT_NE(first, nullptr) << SDL_GetError();
        // Set before the pictures are added, since their pixels are expected to be gone as soon as
        // addImage returns.
        cache.setUploadRenderer(first->sdlRenderer());
        packed = cache.addImage(dir.file("quadrants.png"));
        wide = cache.addImage(dir.file("wide.png"));
        ASSERT_TRUE(packed && wide);
        // A packed picture's pixels belong to its page, so the page is asked; the wide one has no
        // page and answers for itself.
        EXPECT_FALSE(packed->page()->hasPixelsInMemory());
        EXPECT_FALSE(wide->hasPixelsInMemory());
        // Read back: decoded again from the file.
        EXPECT_EQ(packed->pixelAt(31, 31), Color4B(250, 250, 250, 255));
        EXPECT_EQ(wide->pixelAt(599, 0), kWhite);
        // Added after the page went to the GPU: it is written there, its colours as they are.
        const auto late = cache.addImage(dir.file("late.png"));
        ASSERT_NE(late, nullptr);
        EXPECT_EQ(late->page(), packed->page());
        const Image drawnLate = drawn(*first, *SpriteFrame::wholeTexture(late));
        // The points 10 and 80 fall at about pixels 3 and 26 of the 32-pixel picture, well inside
        // opposite quadrants. Away from the edges there is no blending between colours, so an
        // exact match can be expected.
        EXPECT_EQ(drawnLate.pixelAt(10, 10), fromOwnOn(*first).pixelAt(10, 10));
        EXPECT_EQ(drawnLate.pixelAt(80, 80), fromOwnOn(*first).pixelAt(80, 80));
    }
    // A renderer made later gets the page put together again.
    auto second = headless(GetParam());
    ASSERT_NE(second, nullptr) << SDL_GetError();
    const auto alone = Texture::fromImage(quadrants(32), "alone");
    const Image fromPage = drawn(*second, *SpriteFrame::wholeTexture(packed));
    const Image fromOwn = drawn(*second, *SpriteFrame::wholeTexture(alone));
    EXPECT_EQ(fromPage.pixelAt(80, 80), fromOwn.pixelAt(80, 80));
    EXPECT_EQ(fromPage.pixelAt(10, 10), fromOwn.pixelAt(10, 10));
    const auto white = cache.addImage(dir.file("white.png"));
    EXPECT_EQ(drawn(*second, *SpriteFrame::wholeTexture(white)).pixelAt(48, 48), kWhite);
}

INSTANTIATE_TEST_SUITE_P(Renderers, TextureAtlasTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& kind) {
                             // The text becomes the end of each test's name, which googletest
                             // limits to letters, digits and underscores.
                             return kind.param ? "Software" : "Accelerated";
                         });

} // namespace
} // namespace eng
