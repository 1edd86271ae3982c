#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace rules {

// A fixed-size record kept as raw bytes: flat 32-bit signed little-endian integers with no
// header, exactly as stored. Reading a stored blob copies bytes, so a short blob fills the
// first bytes and zeroes the rest, and a long one is cut.
template <std::size_t kInts>
class RecordBytes {
public:
    static constexpr std::size_t kSize = kInts * 4;

    std::int32_t getInt(std::size_t index) const {
        const std::size_t o = index * 4;
        const std::uint32_t v = static_cast<std::uint32_t>(bytes_[o]) |
                                static_cast<std::uint32_t>(bytes_[o + 1]) << 8 |
                                static_cast<std::uint32_t>(bytes_[o + 2]) << 16 |
                                static_cast<std::uint32_t>(bytes_[o + 3]) << 24;
        return static_cast<std::int32_t>(v);
    }

    void setInt(std::size_t index, std::int32_t value) {
        const std::size_t o = index * 4;
        const auto v = static_cast<std::uint32_t>(value);
        bytes_[o] = static_cast<std::uint8_t>(v);
        bytes_[o + 1] = static_cast<std::uint8_t>(v >> 8);
        bytes_[o + 2] = static_cast<std::uint8_t>(v >> 16);
        bytes_[o + 3] = static_cast<std::uint8_t>(v >> 24);
    }

    // Copies a stored blob in: shorter fills the first bytes and zeroes the rest, longer is
    // cut to the record's size.
    void assignBlob(std::span<const std::uint8_t> blob) {
        bytes_.fill(0);
        const std::size_t n = blob.size() < kSize ? blob.size() : kSize;
        for (std::size_t i = 0; i < n; ++i) {
            bytes_[i] = blob[i];
        }
    }

    std::span<const std::uint8_t> bytes() const { return bytes_; }

private:
    std::array<std::uint8_t, kSize> bytes_{};
};

} // namespace rules
