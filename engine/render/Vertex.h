#pragma once

#include "engine/math/Color4B.h"
#include "engine/math/Vec2.h"

namespace eng {

// One corner of a textured triangle, as the scene graph hands it to the renderer:
// position in design units (y up), straight (not premultiplied) colour that multiplies the
// texture's, texture coordinate normalised to 0..1 (0,0 at the picture's top-left).
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

} // namespace eng
