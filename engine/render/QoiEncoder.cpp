/*
 * Keeps the last picture and the encoded bytes of each of its rows between calls, and builds a
 * file by joining those rows behind a fresh header. encode() compares each new row with the kept
 * copy and sends only the changed ones through encodeRow(). The pixels in last_ and the bytes in
 * rows_ must always change together, or a later file would contain rows of an older picture.
 * write() passes the joined bytes on to disk.
 */
#include "engine/render/QoiEncoder.h"

#include "engine/platform/WholeFile.h"

#include <array>
#include <cstring>

namespace eng {

namespace {

constexpr std::uint8_t kOpIndex = 0x00;
constexpr std::uint8_t kOpDiff = 0x40;
constexpr std::uint8_t kOpLuma = 0x80;
constexpr std::uint8_t kOpRun = 0xc0;
constexpr std::uint8_t kOpRgb = 0xfe;
constexpr std::uint8_t kOpRgba = 0xff;
// The length is stored less one in six bits, so 62 gives 0xfd. Lengths of 63 and 64 would give
// 0xfe and 0xff, which are kOpRgb and kOpRgba.
constexpr int kLongestRun = 62;
constexpr std::size_t kHeaderBytes = 14;
constexpr std::array<std::uint8_t, 8> kEndMarker = {0, 0, 0, 0, 0, 0, 0, 1};

struct Pixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
    bool operator==(const Pixel&) const = default;
};

unsigned slotOf(const Pixel& p) {
    // Opaque black gives 255 * 11 = 2805, and 2805 % 64 is slot 53. The decoder computes the same
    // slot, so the factors cannot be changed.
    return (p.r * 3u + p.g * 5u + p.b * 7u + p.a * 11u) % 64u;
}

// One row, from nothing but its own pixels: its first pixel in full, and an index entry used
// only once this row has put it there, so the bytes do not depend on the rows before.
void encodeRow(const std::uint8_t* pixels, int width, std::vector<std::uint8_t>& out) {
    out.clear();
    std::array<Pixel, 64> index{};
    std::uint64_t filled = 0;
    Pixel previous;
    int run = 0;
    for (int x = 0; x < width; ++x) {
        const std::uint8_t* p = pixels + static_cast<std::size_t>(x) * 4;
        const Pixel px{p[0], p[1], p[2], p[3]};
        // A repeated pixel needs no index update, as its colour was put there when it was first
        // written.
        if (x > 0 && px == previous) {
            if (++run == kLongestRun) {
                out.push_back(static_cast<std::uint8_t>(kOpRun | (run - 1)));
                run = 0;
            }
            continue;
        }
        if (run > 0) {
            out.push_back(static_cast<std::uint8_t>(kOpRun | (run - 1)));
            run = 0;
        }
        const unsigned slot = slotOf(px);
        const std::uint64_t bit = std::uint64_t{1} << slot;
        if (x == 0) {
            out.insert(out.end(), {kOpRgba, px.r, px.g, px.b, px.a});
        } else if ((filled & bit) != 0 && index[slot] == px) {
            out.push_back(static_cast<std::uint8_t>(kOpIndex | slot));
        } else if (px.a == previous.a) {
            // Differences wrap around, as the decoder adds them modulo 256.
            const auto dr = static_cast<std::int8_t>(px.r - previous.r);
            const auto dg = static_cast<std::int8_t>(px.g - previous.g);
            const auto db = static_cast<std::int8_t>(px.b - previous.b);
            const int drg = dr - dg;
            const int dbg = db - dg;
            // Each difference is stored in two bits with 2 added: 1, 0, -1 for red, green, blue
            // become 3, 2, 1, and the byte is 0x79.
            if (dr >= -2 && dr <= 1 && dg >= -2 && dg <= 1 && db >= -2 && db <= 1) {
                out.push_back(
                    static_cast<std::uint8_t>(kOpDiff | (dr + 2) << 4 | (dg + 2) << 2 | (db + 2)));
            } else if (dg >= -32 && dg <= 31 && drg >= -8 && drg <= 7 && dbg >= -8 && dbg <= 7) {
                out.push_back(static_cast<std::uint8_t>(kOpLuma | (dg + 32)));
                out.push_back(static_cast<std::uint8_t>((drg + 8) << 4 | (dbg + 8)));
            } else {
                out.insert(out.end(), {kOpRgb, px.r, px.g, px.b});
            }
        } else {
            out.insert(out.end(), {kOpRgba, px.r, px.g, px.b, px.a});
        }
        index[slot] = px;
        filled |= bit;
        previous = px;
    }
    // A run ends with its row, since the next row starts with a full pixel.
    if (run > 0) {
        out.push_back(static_cast<std::uint8_t>(kOpRun | (run - 1)));
    }
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.insert(out.end(), {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                           static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

} // namespace

std::vector<std::uint8_t> QoiEncoder::encode(const Image& image) {
    // Reset before the check, so a rejected picture reports no rows. It also leaves last_ and
    // rows_ as they were for the next call.
    rowsEncoded_ = 0;
    if (image.empty() ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        return {};
    }
    if (last_.width != image.width || last_.height != image.height) {
        last_ = {};
        rows_.clear();
    }
    // Must be read before last_ gets its new size. Newly made pixels are all zero, so a fully
    // transparent black row would otherwise pass as unchanged while its entry in rows_ is still
    // empty.
    const bool comparable = !last_.empty();
    last_.width = image.width;
    last_.height = image.height;
    last_.pixels.resize(image.pixels.size());
    rows_.resize(static_cast<std::size_t>(image.height));
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    std::size_t total = kHeaderBytes + kEndMarker.size();
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.pixels.data() + y * rowBytes;
        std::uint8_t* kept = last_.pixels.data() + y * rowBytes;
        auto& encoded = rows_[static_cast<std::size_t>(y)];
        if (!comparable || std::memcmp(row, kept, rowBytes) != 0) {
            std::memcpy(kept, row, rowBytes);
            encodeRow(row, image.width, encoded);
            ++rowsEncoded_;
        }
        total += encoded.size();
    }

    std::vector<std::uint8_t> file = {'q', 'o', 'i', 'f'};
    file.reserve(total);
    putBigEndian(file, static_cast<std::uint32_t>(last_.width));
    putBigEndian(file, static_cast<std::uint32_t>(last_.height));
    file.push_back(4); // RGBA
    file.push_back(0); // sRGB colour, linear alpha
    for (const auto& row : rows_) {
        file.insert(file.end(), row.begin(), row.end());
    }
    file.insert(file.end(), kEndMarker.begin(), kEndMarker.end());
    return file;
}

bool QoiEncoder::write(const Image& image, const std::string& path) {
    // The kept rows are up to date even if writing the file then fails.
    const std::vector<std::uint8_t> file = encode(image);
    return !file.empty() && writeWholeFile(path, file);
}

} // namespace eng
