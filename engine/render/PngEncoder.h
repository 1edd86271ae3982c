#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Image;

// Writes pictures as PNG (8-bit RGBA) straight through zlib, at a compression level of our
// choosing: screenshots of a whole screen are taken often and must cost little, so they are
// written at level 1 rather than the libraries' default of 6 (about a third of the time, for
// files some 15 % larger).
class PngEncoder {
public:
    static constexpr int kFastLevel = 1;

    // The whole file in memory; empty if the image has no pixels or zlib fails.
    [[nodiscard]] static std::vector<std::uint8_t> encode(const Image& image, int level);
    // False if encoding or writing fails (a partly written file is removed).
    [[nodiscard]] static bool write(const Image& image, const std::string& path, int level);
};

} // namespace eng
