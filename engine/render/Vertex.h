#pragma once

#include "engine/math/Color4B.h"
#include "engine/math/Vec2.h"

#include <algorithm>
#include <span>

namespace eng {

// One corner of a textured triangle, as the scene graph hands it to the renderer:
// position in design units (y up), straight (not premultiplied) colour that multiplies the
// texture's, texture coordinate normalised to 0..1 (0,0 at the picture's top-left).
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

// Whole triangles: three indices each, all naming a vertex; with no indices, the vertices
// three by three.
inline bool isValidMesh(std::span<const Vertex> vertices, std::span<const int> indices) {
    if (indices.empty()) {
        return vertices.size() % 3 == 0;
    }
    const auto count = static_cast<int>(vertices.size());
    return indices.size() % 3 == 0 && std::all_of(indices.begin(), indices.end(),
                                                  [count](int i) { return i >= 0 && i < count; });
}

} // namespace eng
