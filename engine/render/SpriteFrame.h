#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

#include <memory>

namespace eng {

class Texture;

// A region of a texture that a sprite shows: a whole picture file, or one frame of a sheet.
struct SpriteFrame {
    std::shared_ptr<Texture> texture;
    // Region in texture pixels, origin at the texture's top-left corner. For a rotated frame
    // the region is stored turned 90 degrees clockwise, so its width is the frame's height.
    Rect rect;
    bool rotated = false;
    // Offset of the trimmed region's centre from the untrimmed picture's centre (y up).
    Vec2 offset;
    // Size of the untrimmed picture: what a sprite showing this frame takes as content size.
    Size originalSize;

    // A frame showing all of `texture`, unrotated and untrimmed; nullptr for a null texture.
    static std::shared_ptr<SpriteFrame> wholeTexture(std::shared_ptr<Texture> texture);
};

} // namespace eng
