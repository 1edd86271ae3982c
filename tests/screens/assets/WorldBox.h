/*
 * Reduces a scene node to an axis-aligned rectangle in world units and compares such rectangles,
 * so that a layout test can tell whether nodes stay apart or within one another and print their
 * edges when they do not.
 */
#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace assets_test {

// A node's content rectangle in world units (the box round it if turned).
inline eng::Rect worldBox(const eng::Node& node) {
    const eng::Size size = node.getContentSize();
    // All four corners are converted because a turn can make any of them the outermost. A node 2
    // wide and 1 high, turned by 90 degrees, gives a box 1 wide and 2 high.
    const eng::Vec2 corners[4] = {node.convertToWorldSpace({0, 0}),
                                  node.convertToWorldSpace({size.width, 0}),
                                  node.convertToWorldSpace({0, size.height}),
                                  node.convertToWorldSpace({size.width, size.height})};
    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minY = corners[0].y;
    float maxY = corners[0].y;
    for (const eng::Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Rectangles that only touch do not overlap.
inline bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// Shared edges count as inside, so a rectangle lies inside itself, while overlap needs more than a
// shared edge.
inline bool inside(const eng::Rect& inner, const eng::Rect& outer) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() &&
           inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
}

// "[x0..x1 x y0..y1]", for failure messages.
inline std::string describe(const eng::Rect& r) {
    std::ostringstream out;
    out << "[" << r.minX() << ".." << r.maxX() << " x " << r.minY() << ".." << r.maxY() << "]";
    return out.str();
}

} // namespace assets_test
