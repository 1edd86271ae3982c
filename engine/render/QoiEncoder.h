#pragma once

#include "engine/render/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Writes pictures as QOI ("Quite OK Image", 8-bit RGBA): lossless, and several times faster to
// write than even the fastest PNG, for files of a similar size on the game's screens. Made for
// a series of pictures that differ a little each (the screenshots of a replay): every row is
// encoded on its own, starting from a full pixel and naming only colours of its own row, so a
// row the same as in the picture before is not encoded again but copied. The file is a plain
// QOI file that any decoder reads.
class QoiEncoder {
public:
    // The whole file; empty if the image has no pixels. The encoder keeps a copy of the
    // picture to compare the next one with.
    [[nodiscard]] std::vector<std::uint8_t> encode(const Image& image);
    // False if encoding or writing fails (a partly written file is removed).
    [[nodiscard]] bool write(const Image& image, const std::string& path);

    // Rows encoded afresh by the last encode (the rest were copied).
    int rowsEncoded() const { return rowsEncoded_; }

private:
    Image last_;
    std::vector<std::vector<std::uint8_t>> rows_;
    int rowsEncoded_ = 0;
};

} // namespace eng
