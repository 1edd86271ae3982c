#include "engine/render/DrawState.h"

#include <algorithm>
#include <cmath>

namespace eng {

PixelBox pixelsInside(const AffineTransform& designToPixels, const Rect& rect, int width,
                      int height) {
    const Vec2 a = designToPixels.apply(rect.origin);
    const Vec2 b = designToPixels.apply({rect.maxX(), rect.maxY()});
    const float minX = std::min(a.x, b.x);
    const float maxX = std::max(a.x, b.x);
    const float minY = std::min(a.y, b.y);
    const float maxY = std::max(a.y, b.y);
    if (!(minX <= maxX && minY <= maxY)) {
        return {}; // not a number: clips everything away
    }
    // Pixel x is inside when its centre x + 0.5 is: minX <= x + 0.5 < maxX.
    const auto first = [](float edge) {
        return static_cast<int>(std::clamp(std::ceil(edge - 0.5f), -1.0e9f, 1.0e9f));
    };
    PixelBox box{first(minX), first(minY), first(maxX) - 1, first(maxY) - 1};
    box.minX = std::max(box.minX, 0);
    box.minY = std::max(box.minY, 0);
    box.maxX = std::min(box.maxX, width - 1);
    box.maxY = std::min(box.maxY, height - 1);
    return box;
}

} // namespace eng
