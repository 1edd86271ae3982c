#pragma once

#include "engine/math/Color4B.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

#include <memory>
#include <string>

namespace eng {

class Texture;

// A region of a texture that a sprite shows: a whole picture file, or one frame of a sheet.
struct SpriteFrame {
    // The picture's file name for a whole picture, the frame's name in its sheet for a frame.
    std::string name;
    std::shared_ptr<Texture> texture;
    // Region in texture pixels, origin at the texture's top-left corner. For a rotated frame
    // the region is stored turned 90 degrees clockwise, so its width is the frame's height.
    Rect rect;
    bool rotated = false;
    // Offset of the trimmed region's centre from the untrimmed picture's centre (y up).
    Vec2 offset;
    // Size of the untrimmed picture: what a sprite showing this frame takes as content size.
    Size originalSize;
    // Every texel a sprite of this frame samples is opaque, even where filtering reaches past
    // the region's edge: a sprite of it at full opacity hides what is beneath.
    bool opaque = false;

    // The pixel at (x, y) of the region as stored (origin top-left), from the texture.
    Color4B pixelAt(int x, int y) const;

    // A frame showing all of `texture`, unrotated and untrimmed; nullptr for a null texture.
    // A picture packed into a page is shown from its place in the page.
    static std::shared_ptr<SpriteFrame> wholeTexture(std::shared_ptr<Texture> texture);
};

} // namespace eng
