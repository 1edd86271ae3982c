#pragma once

#include <cstddef>
#include <cstdint>

namespace eng {

// A cheap running hash of what a frame sends to be drawn. Two frames with the same checksum
// drew the same triangles with the same textures, so the window loop can tell that nothing
// on screen changes and sleep. Not cryptographic: only meant to see repeats.
class FrameChecksum {
public:
    void reset() { value_ = kSeed; }
    void add(std::uint64_t word);
    // The bytes in whole 32-bit words; a tail of fewer than four bytes is zero-padded.
    void addBytes(const void* data, std::size_t size);

    std::uint64_t value() const { return value_; }

private:
    static constexpr std::uint64_t kSeed = 0xcbf29ce484222325ull;
    std::uint64_t value_ = kSeed;
};

} // namespace eng
