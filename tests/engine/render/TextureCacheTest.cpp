/*
 * Checks how a TextureCache turns a file name into a texture and how long it remembers the result.
 * Test pictures are written to a temporary directory in PNG or JPEG form and loaded back, so
 * saving and decoding are exercised together. The rest covers sharing by name, clearing the cache,
 * failed loads, and textures put in by hand with no file behind them.
 */
#include "engine/render/TextureCache.h"

#include "support/TempDir.h"

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

constexpr Color4B kLeft{230, 20, 10, 255};
constexpr Color4B kRight{10, 40, 220, 255};

// 24 x 16, left half one colour, right half another: a width unequal to the height catches
// swapped dimensions, the halves catch a mirrored picture.
Image halves() {
    Image image = Image::filled(24, 16, kLeft);
    for (int y = 0; y < 16; ++y) {
        for (int x = 12; x < 24; ++x) {
            image.setPixel(x, y, kRight);
        }
    }
    return image;
}

struct Format {
    const char* file;
    // Largest difference allowed per colour channel; PNG keeps values exactly, so its entry uses
    // 0.
    int tolerance; // JPEG is lossy
};

class TextureCacheFormatTest : public ::testing::TestWithParam<Format> {};

TEST_P(TextureCacheFormatTest, LoadsSizeAndPixels) {
    TempDir dir;
    const std::string path = dir.file(GetParam().file);
    const bool saved =
        path.ends_with(".png") ? halves().savePng(path) : halves().saveJpeg(path, 95);
    ASSERT_TRUE(saved);

    TextureCache cache;
    const auto texture = cache.addImage(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 24);
    EXPECT_EQ(texture->height(), 16);
    const int tolerance = GetParam().tolerance;
    // Columns 4 and 19 lie well away from the border at column 12, where JPEG compression can mix
    // the two colours.
    for (const auto& [x, expected] : {std::pair{4, kLeft}, std::pair{19, kRight}}) {
        const Color4B pixel = texture->pixelAt(x, 8);
        EXPECT_NEAR(pixel.r, expected.r, tolerance) << "x=" << x;
        EXPECT_NEAR(pixel.g, expected.g, tolerance) << "x=" << x;
        EXPECT_NEAR(pixel.b, expected.b, tolerance) << "x=" << x;
        // Checked exactly for both formats: JPEG stores no alpha, so its pixels have to come out
        // fully opaque.
        EXPECT_EQ(pixel.a, 255) << "x=" << x;
    }
}

INSTANTIATE_TEST_SUITE_P(PngAndJpeg, TextureCacheFormatTest,
                         ::testing::Values(Format{"halves.png", 0}, Format{"halves.jpg", 16}));

TEST(TextureCacheTest, SameNameGivesSameTextureUntilRemoved) {
    TempDir dir;
    ASSERT_TRUE(halves().savePng(dir.file("a.png")));
    TextureCache cache;

    const auto first = cache.addImage(dir.file("a.png"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.addImage(dir.file("a.png")), first);
    EXPECT_EQ(cache.getTextureForKey(dir.file("a.png")), first);

    cache.removeAll();
    EXPECT_EQ(cache.getTextureForKey(dir.file("a.png")), nullptr);
    const auto reloaded = cache.addImage(dir.file("a.png"));
    ASSERT_NE(reloaded, nullptr);
    // `first` is still held here, so its address cannot be reused and different pointers really
    // mean a new texture.
    EXPECT_NE(reloaded, first);
    EXPECT_EQ(first->width(), 24); // still usable by whoever holds it
}

TEST(TextureCacheTest, MissingOrUndecodableFilesGiveNull) {
    TempDir dir;
    // Begins with the same four bytes as a real PNG, then goes on as plain text, so a check of
    // those bytes alone would let it through.
    dir.write("junk.png", "\x89PNG but not really");
    TextureCache cache;
    EXPECT_EQ(cache.addImage(dir.file("absent.png")), nullptr);
    EXPECT_EQ(cache.addImage(dir.file("junk.png")), nullptr);
    EXPECT_EQ(cache.addImage(""), nullptr);
    EXPECT_EQ(cache.addImage("no-such-picture-anywhere.png"), nullptr);
}

TEST(TextureCacheTest, AFailedLoadIsNotRemembered) {
    TempDir dir;
    TextureCache cache;
    ASSERT_EQ(cache.addImage(dir.file("late.png")), nullptr);
    // The same path as the failed call, now with a file behind it: a stored null would be returned
    // again here.
    ASSERT_TRUE(halves().savePng(dir.file("late.png")));
    EXPECT_NE(cache.addImage(dir.file("late.png")), nullptr);
}

TEST(TextureCacheTest, AddedTexturesAreFoundByNameWithoutAFile) {
    TextureCache cache;
    const auto texture = Texture::fromImage(halves(), "made");
    ASSERT_NE(texture, nullptr);
    cache.addTexture("made", texture);
    // No file has this name, so addImage has to look among the stored textures before it turns to
    // the disk.
    EXPECT_EQ(cache.addImage("made"), texture);

    // Adding null under a taken name leaves nothing to be found there.
    cache.addTexture("made", nullptr);
    EXPECT_EQ(cache.getTextureForKey("made"), nullptr);
}

} // namespace
} // namespace eng
