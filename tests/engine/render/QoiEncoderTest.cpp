#include "engine/render/QoiEncoder.h"

#include "support/NoiseImage.h"
#include "support/TempDir.h"

#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

// A row of `width` pixels built by `pixel(x)`, repeated `height` times.
template <class Pixel>
Image rows(int width, int height, const Pixel& pixel) {
    Image image = Image::filled(width, height, {});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, pixel(x, y));
        }
    }
    return image;
}

// Read back by SDL2_image's own QOI decoder, not ours.
Image decoded(const Image& image, const std::string& path) {
    QoiEncoder encoder;
    EXPECT_TRUE(encoder.write(image, path));
    auto loaded = Image::load(path);
    EXPECT_TRUE(loaded.has_value()) << path;
    return loaded ? *loaded : Image{};
}

TEST(QoiEncoderTest, EveryKindOfPixelStepDecodesToTheSamePixels) {
    TempDir dir;
    const std::vector<std::pair<const char*, Image>> pictures = {
        {"one pixel", Image::filled(1, 1, {9, 8, 7, 6})},
        {"noise", noiseImage(37, 21)},
        // Runs longer than one op holds, ending at the row's end and in the middle of it.
        {"runs", rows(300, 3,
                      [](int x, int) -> Color4B {
                          return x < 130 ? Color4B{1, 2, 3, 255} : Color4B{1, 2, 4, 255};
                      })},
        // Small steps, with wrap-around (255 to 0), luma-sized steps and steps too large.
        {"steps", rows(64, 4,
                       [](int x, int y) -> Color4B {
                           const auto v = static_cast<std::uint8_t>(x * (y + 1) * 7 - 3);
                           return {v, static_cast<std::uint8_t>(v + y * 20),
                                   static_cast<std::uint8_t>(255 - v), 255};
                       })},
        // Alpha changing, and colours coming back (the index).
        {"alpha and repeats", rows(50, 5,
                                   [](int x, int y) -> Color4B {
                                       return {static_cast<std::uint8_t>(x % 3 * 100),
                                               static_cast<std::uint8_t>(y * 40), 17,
                                               static_cast<std::uint8_t>(x % 4 == 0 ? 0 : 255 - x)};
                                   })},
        // Each row starts where the one before ended, and the other way round.
        {"rows alike", rows(5, 6,
                            [](int x, int y) -> Color4B {
                                return y % 2 == 0
                                           ? Color4B{0, 0, 0, 255}
                                           : Color4B{static_cast<std::uint8_t>(x), 0, 0, 255};
                            })},
    };
    for (const auto& [name, picture] : pictures) {
        const Image back = decoded(picture, dir.file("p.qoi"));
        EXPECT_EQ(back.width, picture.width) << name;
        EXPECT_EQ(back.height, picture.height) << name;
        EXPECT_EQ(back.pixels, picture.pixels) << name;
    }
}

TEST(QoiEncoderTest, APictureAfterAnotherIsTheFileOfThatPictureAloneWithOnlyItsChangedRowsEncoded) {
    const Image first = noiseImage(40, 30, 1);
    Image second = first;
    for (int y : {0, 7, 8, 29}) {
        second.setPixel(y % 40, y, {1, 2, 3, 4});
    }
    QoiEncoder series;
    const auto firstFile = series.encode(first);
    EXPECT_EQ(series.rowsEncoded(), 30);
    const auto secondFile = series.encode(second);
    EXPECT_EQ(series.rowsEncoded(), 4);
    EXPECT_EQ(secondFile, QoiEncoder().encode(second));
    EXPECT_EQ(series.encode(second), secondFile);
    EXPECT_EQ(series.rowsEncoded(), 0);
    // Back to the first, and on to another size: all rows again.
    EXPECT_EQ(series.encode(first), firstFile);
    const Image other = noiseImage(30, 40, 2);
    EXPECT_EQ(series.encode(other), QoiEncoder().encode(other));
    EXPECT_EQ(series.rowsEncoded(), 40);
}

} // namespace
} // namespace eng
