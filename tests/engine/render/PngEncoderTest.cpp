/*
 * Writes one noise picture at several compression levels and loads it back, expecting the same
 * size and pixels, because PNG is lossless and the level may change only the file.
 */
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
        // Each level overwrites the same file, so the write is asserted before loading: otherwise
        // an older file could answer for it.
        const std::string path = dir.file("noise.png");
        ASSERT_TRUE(PngEncoder::write(original, path, level)) << level;
        const auto loaded = Image::load(path);
        ASSERT_TRUE(loaded.has_value()) << level;
        EXPECT_EQ(loaded->width, 37);
        EXPECT_EQ(loaded->height, 21);
        EXPECT_EQ(loaded->pixels, original.pixels) << level;
    }
}

} // namespace
} // namespace eng
