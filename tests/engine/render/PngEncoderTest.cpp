#include "engine/render/PngEncoder.h"

#include "support/NoiseImage.h"
#include "support/TempDir.h"

#include "engine/render/Image.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(PngEncoderTest, EveryLevelDecodesToTheSamePixels) {
    TempDir dir;
    const Image original = noiseImage(37, 21);
    for (const int level : {0, PngEncoder::kFastLevel, 6, 9}) {
        const std::string path = dir.file("noise.png");
        ASSERT_TRUE(PngEncoder::write(original, path, level)) << level;
        const auto loaded = Image::load(path);
        ASSERT_TRUE(loaded.has_value()) << level;
        EXPECT_EQ(loaded->width, 37);
        EXPECT_EQ(loaded->height, 21);
        EXPECT_EQ(loaded->pixels, original.pixels) << level;
    }
}

TEST(PngEncoderTest, AFasterLevelStillCompressesAFlatScreen) {
    const Image flat = Image::filled(540, 960, {30, 30, 60, 255});
    const auto file = PngEncoder::encode(flat, PngEncoder::kFastLevel);
    ASSERT_FALSE(file.empty());
    EXPECT_LT(file.size(), flat.pixels.size() / 50);
}

TEST(PngEncoderTest, NothingToWriteOrNowhereToWriteFails) {
    TempDir dir;
    Image truncated = Image::filled(4, 4, {1, 2, 3, 4});
    truncated.pixels.resize(10);
    EXPECT_TRUE(PngEncoder::encode(Image{}, 1).empty());
    EXPECT_TRUE(PngEncoder::encode(truncated, 1).empty());
    EXPECT_FALSE(PngEncoder::write(noiseImage(4, 4), dir.file("no/such/folder/a.png"), 1));
}

} // namespace
} // namespace eng
