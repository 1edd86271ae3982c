/*
 * Brings SDL surfaces into the one byte layout the pixel code works on and tests them for
 * transparency.
 */
#include "engine/render/SurfacePixels.h"

#include <SDL.h>

#include <cstdint>

namespace eng {

SDL_Surface* toRgba32(SDL_Surface* surface) {
    if (surface == nullptr || surface->format->format == SDL_PIXELFORMAT_RGBA32) {
        return surface;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed even if the conversion failed, so the caller has given up its surface either way.
    SDL_FreeSurface(surface);
    return rgba;
}

bool everyPixelOpaque(const SDL_Surface* rgba) {
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, which may exceed w * 4 when they are padded.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] != 255) {
                return false;
            }
        }
    }
    return true;
}

} // namespace eng
