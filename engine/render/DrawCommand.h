#pragma once

#include "engine/render/PixelBox.h"

#include <cstdint>

namespace eng {

class Texture;

// One draw of a frame as the scene sent it: triangles of one texture, kept in a DrawList.
struct DrawCommand {
    // Null draws solid colour.
    Texture* texture = nullptr;
    // The command's vertices and indices (relative to its first vertex) in the list.
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // Every pixel the draw may change (a pixel is drawn when its centre is covered, and the
    // box is rounded outward so that no rasteriser's rounding escapes it).
    PixelBox touched;
    // Pixels whose colour after the draw does not depend on what was there before: an
    // axis-aligned quad of a picture without transparent texels, drawn at full opacity.
    // Empty for every other draw.
    PixelBox covers;
    // Texture, pixels, colours, texture coordinates and indices: equal for draws that put the
    // same pixels on the target.
    std::uint64_t hash = 0;
    // A later opaque draw paints over every pixel of this one.
    bool hidden = false;
};

} // namespace eng
