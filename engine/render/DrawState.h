#pragma once

#include "engine/math/AffineTransform.h"
#include "engine/math/Rect.h"
#include "engine/render/PixelBox.h"

#include <cstdint>

namespace eng {

// How a draw's colour meets what is already on the target.
enum class BlendMode : std::uint8_t {
    // Straight alpha over what is there (the default).
    Alpha,
    // Colour times alpha added to what is there (glows, sparks); never hides anything.
    Additive,
};

// The state a draw is made in, besides its texture and triangles: its blend mode and the
// pixels it may change at most.
struct DrawState {
    BlendMode blend = BlendMode::Alpha;
    bool clipped = false;
    // The pixels of the target the draw may change, when clipped.
    PixelBox clip;

    constexpr bool operator==(const DrawState&) const = default;
};

// The pixels whose centres lie inside `rect` (design units) once mapped by `designToPixels`
// (an axis-aligned mapping: scale, flip and shift), clamped to a target of `width` by `height`.
PixelBox pixelsInside(const AffineTransform& designToPixels, const Rect& rect, int width,
                      int height);

} // namespace eng
