#pragma once

struct SDL_Surface;

namespace eng {

// The surface in RGBA32 (bytes R, G, B, A whatever the byte order), the one given if it is
// already, else a converted copy, the original being freed; null if it is null or cannot be
// converted.
SDL_Surface* toRgba32(SDL_Surface* surface);

// Whether every pixel of an RGBA32 surface has alpha 255.
bool everyPixelOpaque(const SDL_Surface* rgba);

} // namespace eng
