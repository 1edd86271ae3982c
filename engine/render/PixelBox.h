#pragma once

#include <algorithm>
#include <cstdint>

namespace eng {

// A block of whole pixels of the target, both ends included (x right, y down): the pixels a
// draw may change, or those it surely paints over.
struct PixelBox {
    int minX = 0;
    int minY = 0;
    int maxX = -1;
    int maxY = -1;

    constexpr bool empty() const { return maxX < minX || maxY < minY; }
    constexpr bool intersects(const PixelBox& o) const {
        return !empty() && !o.empty() && minX <= o.maxX && o.minX <= maxX && minY <= o.maxY &&
               o.minY <= maxY;
    }
    constexpr bool contains(const PixelBox& o) const {
        return !empty() && !o.empty() && minX <= o.minX && o.maxX <= maxX && minY <= o.minY &&
               o.maxY <= maxY;
    }
    constexpr std::int64_t area() const {
        return empty() ? 0 : std::int64_t(maxX - minX + 1) * (maxY - minY + 1);
    }
    constexpr void unite(const PixelBox& o) {
        if (o.empty()) {
            return;
        }
        if (empty()) {
            *this = o;
            return;
        }
        minX = std::min(minX, o.minX);
        minY = std::min(minY, o.minY);
        maxX = std::max(maxX, o.maxX);
        maxY = std::max(maxY, o.maxY);
    }
    // The pixels in both (only meaningful when they intersect).
    constexpr PixelBox intersection(const PixelBox& o) const {
        return {std::max(minX, o.minX), std::max(minY, o.minY), std::min(maxX, o.maxX),
                std::min(maxY, o.maxY)};
    }
    constexpr bool operator==(const PixelBox&) const = default;
};

} // namespace eng
