#pragma once

#include "engine/render/DrawState.h"
#include "engine/render/PixelBox.h"

#include <cstdint>

namespace eng {

class Texture;

// One draw of a frame as the scene sent it: triangles of one texture, kept in a DrawList.
struct DrawCommand {
    // Null draws solid colour.
    Texture* texture = nullptr;
    // The texture's process-wide id (Texture::id), 0 for solid colour: what identifies the
    // picture across frames (an address may be reused by a later texture).
    std::uint64_t textureId = 0;
    DrawState state;
    // The command's vertices and indices (relative to its first vertex) in the list.
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // Every pixel the draw may change (a pixel is drawn when its centre is covered, and the
    // box is rounded outward so that no rasteriser's rounding escapes it; within its clip).
    PixelBox touched;
    // Pixels whose colour after the draw does not depend on what was there before: an
    // axis-aligned, unclipped quad of a picture without transparent texels, drawn at full
    // opacity with alpha blending. Empty for every other draw.
    PixelBox covers;
    // A hash of texture, state, pixels, colours, texture coordinates and indices: equal for
    // equal draws, and so a quick way to find candidates. Only sameDraw (DrawList.h) says two
    // draws are the same: a collision costs a comparison, never a wrong picture.
    std::uint64_t hash = 0;
    // A later opaque draw paints over every pixel of this one.
    bool hidden = false;
};

} // namespace eng
