#pragma once

#include <algorithm>
#include <cstdint>

namespace assetgen {

// A colour with straight (not premultiplied) alpha, every channel in [0, 1].
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    // From 0xRRGGBB.
    static constexpr Rgba hex(std::uint32_t rgb, float alpha = 1.0f) {
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
    }

    constexpr Rgba withAlpha(float alpha) const { return {r, g, b, alpha}; }
};

inline Rgba mix(const Rgba& from, const Rgba& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

// Towards white by `amount` (0 = unchanged, 1 = white); alpha kept.
inline Rgba lighten(const Rgba& c, float amount) {
    return mix(c, Rgba{1.0f, 1.0f, 1.0f, c.a}, amount);
}

// Towards black by `amount`; alpha kept.
inline Rgba darken(const Rgba& c, float amount) {
    return mix(c, Rgba{0.0f, 0.0f, 0.0f, c.a}, amount);
}

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace assetgen
