#pragma once

#include "engine/render/Image.h"

#include <cstdint>

// A picture of every byte value in every channel, the same on every run: encoders' rows,
// filters and alpha channels all have something to lose.
inline eng::Image noiseImage(int width, int height, std::uint32_t seed = 12345) {
    eng::Image image = eng::Image::filled(width, height, {});
    std::uint32_t state = seed;
    for (auto& byte : image.pixels) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 16);
    }
    return image;
}
