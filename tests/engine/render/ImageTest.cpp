/*
 * Tests the in-memory picture type: saving and loading it as PNG and JPEG, refusing bad input, and
 * reading or setting single pixels. The round trips start from a picture with four distinct
 * quadrants, so swapped channels, flipped axes or lost alpha would show. PNG must return identical
 * bytes, while JPEG is compared within a tolerance at a few points.
 */
#include "engine/render/Image.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace eng {
namespace {

// A picture whose quadrants differ in every channel, alpha included.
Image quadrants() {
    Image image = Image::filled(16, 16, {200, 30, 40, 255});
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (x >= 8 && y < 8) {
                image.setPixel(x, y, {20, 220, 60, 128});
            } else if (x < 8 && y >= 8) {
                // Fully transparent, yet with a colour of its own. An encoder that cleared or
                // multiplied colour by alpha would lose it, and both round trips would notice.
                image.setPixel(x, y, {30, 40, 210, 0});
            } else if (x >= 8 && y >= 8) {
                image.setPixel(x, y, {250, 250, 250, 64});
            }
        }
    }
    return image;
}

void expectNear(Color4B actual, Color4B expected, int tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST(ImageTest, PngKeepsEveryPixelAndAlpha) {
    TempDir dir;
    const Image original = quadrants();
    ASSERT_TRUE(original.savePng(dir.file("q.png")));

    const auto loaded = Image::load(dir.file("q.png"));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->width, 16);
    EXPECT_EQ(loaded->height, 16);
    EXPECT_EQ(loaded->pixels, original.pixels);
}

TEST(ImageTest, JpegKeepsColoursLooselyAndDropsAlpha) {
    TempDir dir;
    const Image original = quadrants();
    ASSERT_TRUE(original.saveJpeg(dir.file("q.jpg"), 95));

    const auto loaded = Image::load(dir.file("q.jpg"));
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->width, 16);
    ASSERT_EQ(loaded->height, 16);
    // Quadrant centres, away from the block edges where JPEG rings; colours unblended.
    constexpr int kJpegTolerance = 16;
    // The expected alpha is 255 throughout because JPEG stores none, and the colours are those set
    // in quadrants(), not blended with a background.
    expectNear(loaded->pixelAt(3, 3), {200, 30, 40, 255}, kJpegTolerance);
    expectNear(loaded->pixelAt(12, 3), {20, 220, 60, 255}, kJpegTolerance);
    expectNear(loaded->pixelAt(3, 12), {30, 40, 210, 255}, kJpegTolerance);
    expectNear(loaded->pixelAt(12, 12), {250, 250, 250, 255}, kJpegTolerance);
}

TEST(ImageTest, MissingOrDamagedFilesAreNotLoaded) {
    TempDir dir;
    // One file has content that is no image and the other exists but has no bytes; both must end
    // in an empty optional, just like an absent file.
    dir.write("junk.png", "this is not a picture");
    dir.write("empty.jpg", "");
    EXPECT_FALSE(Image::load(dir.file("absent.png")).has_value());
    EXPECT_FALSE(Image::load(dir.file("junk.png")).has_value());
    EXPECT_FALSE(Image::load(dir.file("empty.jpg")).has_value());
}

TEST(ImageTest, SavingFailsForEmptyImagesAndMissingFolders) {
    TempDir dir;
    EXPECT_FALSE(Image{}.savePng(dir.file("empty.png")));
    EXPECT_FALSE(Image{}.saveJpeg(dir.file("empty.jpg"), 90));
    EXPECT_FALSE(quadrants().savePng(dir.file("no/such/folder/q.png")));

    Image truncated = quadrants();
    // The dimensions still say 16 by 16, which takes 1024 bytes, so the encoder has to compare the
    // buffer with them before reading.
    truncated.pixels.resize(10);
    EXPECT_FALSE(truncated.savePng(dir.file("truncated.png")));
}

TEST(ImageTest, PixelAccessOutsideThePictureIsHarmless) {
    Image image = Image::filled(2, 2, {1, 2, 3, 4});
    // Valid coordinates are 0 and 1, so these two writes fall just outside on either side. They
    // must be ignored, and a read outside yields transparent black.
    image.setPixel(-1, 0, {9, 9, 9, 9});
    image.setPixel(2, 1, {9, 9, 9, 9});
    EXPECT_EQ(image.pixelAt(5, 5), Color4B(0, 0, 0, 0));
    EXPECT_EQ(image.pixelAt(1, 1), Color4B(1, 2, 3, 4));
    // Comparing the whole buffer also catches a stray write that landed on a neighbouring pixel.
    EXPECT_EQ(image.pixels, Image::filled(2, 2, {1, 2, 3, 4}).pixels);
}

} // namespace
} // namespace eng
