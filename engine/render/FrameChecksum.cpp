#include "engine/render/FrameChecksum.h"

#include <cstring>

namespace eng {

namespace {

// FNV-1a's prime, applied a word at a time rather than a byte at a time: a frame's vertex
// stream is tens of kilobytes and this runs on every frame.
constexpr std::uint64_t kPrime = 0x100000001b3ull;

} // namespace

void FrameChecksum::add(std::uint64_t word) {
    value_ = (value_ ^ word) * kPrime;
    // Folds the high bits down so that the low bits of later words mix with all of them.
    value_ ^= value_ >> 29;
}

void FrameChecksum::addBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4) {
        std::uint32_t word = 0;
        std::memcpy(&word, bytes + i, 4);
        add(word);
    }
    if (i < size) {
        std::uint32_t word = 0;
        std::memcpy(&word, bytes + i, size - i);
        add(word);
    }
    add(size); // "ab" + "" differs from "a" + "b"
}

} // namespace eng
