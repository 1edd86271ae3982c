/*
 * Builds a complete PNG file in memory and then hands it to writeWholeFile. The pixels are
 * filtered and deflated row by row through one reused row buffer, and encode places the result
 * between the signature and header before it and the end chunk after it. An empty vector means
 * failure at each stage, so write touches the disk only once the whole file exists.
 */
#include "engine/render/PngEncoder.h"

#include "engine/platform/WholeFile.h"
#include "engine/render/Image.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <zlib.h>

namespace eng {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Each row starts with its filter type; "Up" (the difference to the row above) suits screens
// of soft gradients and costs one subtraction per byte.
constexpr std::uint8_t kFilterUp = 2;

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Most significant byte first: 640 (0x280) becomes 00 00 02 80.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void putChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data,
              std::size_t size) {
    putBigEndian(out, static_cast<std::uint32_t>(size));
    // The length field counts the data alone, while the checksum covers the type and the data, so
    // it starts here, after the length.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) {
        out.insert(out.end(), data, data + size);
    }
    const auto crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(size + 4));
    putBigEndian(out, static_cast<std::uint32_t>(crc));
}

// The rows with their filter bytes, deflated; empty if zlib fails.
std::vector<std::uint8_t> compressedRows(const Image& image, int level) {
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    z_stream stream{};
    if (deflateInit(&stream, std::clamp(level, 0, 9)) != Z_OK) {
        return {};
    }
    // Sized for the worst case, with one filter byte per row, so each deflate call has room for
    // its output and no loop to drain it is needed.
    std::vector<std::uint8_t> out(
        deflateBound(&stream, static_cast<uLong>((rowBytes + 1) * image.height)));
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    std::vector<std::uint8_t> row(rowBytes + 1);
    row[0] = kFilterUp;
    bool ok = true;
    for (int y = 0; y < image.height && ok; ++y) {
        const std::uint8_t* current = image.pixels.data() + y * rowBytes;
        // The row above the first counts as zeros, so its differences are the bytes themselves.
        if (y == 0) {
            std::memcpy(row.data() + 1, current, rowBytes);
        } else {
            const std::uint8_t* above = current - rowBytes;
            for (std::size_t i = 0; i < rowBytes; ++i) {
                // The difference wraps modulo 256: 5 under 250 is stored as 11, and a decoder gets
                // 250 + 11 = 261, which wraps back to 5.
                row[i + 1] = static_cast<std::uint8_t>(current[i] - above[i]);
            }
        }
        stream.next_in = row.data();
        stream.avail_in = static_cast<uInt>(row.size());
        // Only the last row ends the stream, and only there is Z_STREAM_END the expected result.
        const int flush = y + 1 == image.height ? Z_FINISH : Z_NO_FLUSH;
        const int result = deflate(&stream, flush);
        ok = flush == Z_FINISH ? result == Z_STREAM_END : result == Z_OK;
    }
    const std::size_t written = stream.total_out;
    deflateEnd(&stream);
    if (!ok) {
        return {};
    }
    out.resize(written);
    return out;
}

} // namespace

std::vector<std::uint8_t> PngEncoder::encode(const Image& image, int level) {
    if (image.empty() ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        return {};
    }
    const std::vector<std::uint8_t> rows = compressedRows(image, level);
    if (rows.empty()) {
        return {};
    }
    std::vector<std::uint8_t> file(kSignature.begin(), kSignature.end());
    // Besides the rows there are 57 bytes: 8 of signature, 25 for the header chunk, 12 around the
    // data and 12 for the end chunk. The chunks are thus appended without reallocating.
    file.reserve(rows.size() + 64);
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(image.width));
    putBigEndian(header, static_cast<std::uint32_t>(image.height));
    // 8 bits per channel, colour type 6 (RGBA), deflate, adaptive filtering, no interlace.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    putChunk(file, "IHDR", header.data(), header.size());
    putChunk(file, "IDAT", rows.data(), rows.size());
    putChunk(file, "IEND", nullptr, 0);
    return file;
}

bool PngEncoder::write(const Image& image, const std::string& path, int level) {
    const std::vector<std::uint8_t> file = encode(image, level);
    return !file.empty() && writeWholeFile(path, file);
}

} // namespace eng
