/*
 * Holds the QOI and PNG encoders to one set of promises by running the same checks over a table of
 * both. Each entry wraps an encoder's in-memory and to-file calls in a common signature, so a
 * further format needs only another entry. Failure shows as an empty buffer or as false.
 */
#include "support/NoiseImage.h"
#include "support/TempDir.h"

#include "engine/render/Image.h"
#include "engine/render/PngEncoder.h"
#include "engine/render/QoiEncoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {
namespace {

// What both screenshot formats promise alike; PNG at the fast level the screenshots use.
struct Encoder {
    const char* name;
    std::function<std::vector<std::uint8_t>(const Image&)> encode;
    std::function<bool(const Image&, const std::string&)> write;
};

std::vector<Encoder> encoders() {
    return {
        {"qoi", [](const Image& image) { return QoiEncoder().encode(image); },
         [](const Image& image, const std::string& path) {
             return QoiEncoder().write(image, path);
         }},
        {"png",
         [](const Image& image) { return PngEncoder::encode(image, PngEncoder::kFastLevel); },
         [](const Image& image, const std::string& path) {
             return PngEncoder::write(image, path, PngEncoder::kFastLevel);
         }},
    };
}

TEST(ImageEncodersTest, AFlatScreenIsSmall) {
    const Image flat = Image::filled(540, 960, {30, 30, 60, 255});
    for (const Encoder& encoder : encoders()) {
        const auto file = encoder.encode(flat);
        // An empty result means failure and would slip under the size limit below, so it is ruled
        // out first.
        ASSERT_FALSE(file.empty()) << encoder.name;
        // The raw picture is 540 * 960 * 4 = 2073600 bytes, which puts the limit at 41472.
        EXPECT_LT(file.size(), flat.pixels.size() / 50) << encoder.name;
    }
}

TEST(ImageEncodersTest, NothingToWriteOrNowhereToWriteFails) {
    TempDir dir;
    Image truncated = Image::filled(4, 4, {1, 2, 3, 4});
    // A 4 by 4 picture needs 64 bytes, so 10 contradict its stated size.
    truncated.pixels.resize(10);
    for (const Encoder& encoder : encoders()) {
        EXPECT_TRUE(encoder.encode(Image{}).empty()) << encoder.name;
        EXPECT_TRUE(encoder.encode(truncated).empty()) << encoder.name;
        EXPECT_FALSE(encoder.write(noiseImage(4, 4),
                                   dir.file(std::string("no/such/folder/a.") + encoder.name)))
            << encoder.name;
        // The path names an existing directory, which cannot be written as a file.
        EXPECT_FALSE(encoder.write(noiseImage(4, 4), dir.path().string())) << encoder.name;
    }
}

} // namespace
} // namespace eng
