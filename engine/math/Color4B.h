#pragma once

#include <cstdint>

namespace eng {

// A colour with alpha, 8-bit channels; what vertices carry.
struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}

    constexpr bool operator==(const Color4B&) const = default;
};

} // namespace eng
