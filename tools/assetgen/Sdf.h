#pragma once

#include "Vec.h"

#include <functional>
#include <vector>

namespace assetgen {

// A shape as a signed distance in pixels: negative inside, positive outside. Shapes built
// this way get exact anti-aliased edges at any size and combine with min/max.
using Sdf = std::function<float(Vec)>;

Sdf roundRect(float left, float top, float right, float bottom, float radius);
Sdf circle(Vec centre, float radius);
// A line from `a` to `b` with round ends, `radius` thick on each side.
Sdf capsule(Vec a, Vec b, float radius);
// Any simple polygon, vertices in order.
Sdf polygon(std::vector<Vec> vertices);
// A regular star with `points` tips; the first tip points up, turned by `turn` radians.
Sdf star(Vec centre, float outerRadius, float innerRadius, int points, float turn = 0.0f);
// A circular band of the given thickness.
Sdf ring(Vec centre, float radius, float thickness);
// The part of a ring between two angles (radians, clockwise from the +x axis), round ends.
Sdf arc(Vec centre, float radius, float thickness, float fromAngle, float toAngle);

Sdf unite(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
// `a` with `b` cut away.
Sdf subtract(Sdf a, Sdf b);
// Grown outwards by `amount` (negative shrinks); also rounds corners.
Sdf grown(Sdf shape, float amount);
// The outline band of a shape, `thickness` wide, centred on its edge.
Sdf outline(Sdf shape, float thickness);
Sdf translated(Sdf shape, Vec by);

} // namespace assetgen
