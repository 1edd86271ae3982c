/*
 * Builds shapes as closures that turn a point into a signed distance. Parameters and operand
 * shapes are captured by value, so a result owns what it needs and may outlive its inputs.
 * Combined shapes call their operands again for each sample, so the cost of a sample grows with
 * the nesting.
 */
#include "Sdf.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {

// Measures the distance to a core rectangle shrunk by `radius`, then takes `radius` off again. For
// (0, 0, 100, 40) with radius 10, `half` is (40, 10); the point (100, 20) gives qx = 10 and qy =
// -10, so the result is 10 + 0 - 10 = 0, on the edge.
Sdf roundRect(float left, float top, float right, float bottom, float radius) {
    const Vec centre{(left + right) * 0.5f, (top + bottom) * 0.5f};
    const Vec half{(right - left) * 0.5f - radius, (bottom - top) * 0.5f - radius};
    return [=](Vec p) {
        const float qx = std::abs(p.x - centre.x) - half.x;
        const float qy = std::abs(p.y - centre.y) - half.y;
        const float outside = length(Vec{std::max(qx, 0.0f), std::max(qy, 0.0f)});
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Sdf circle(Vec centre, float radius) {
    return [=](Vec p) { return length(p - centre) - radius; };
}

Sdf capsule(Vec a, Vec b, float radius) {
    return [=](Vec p) {
        const Vec pa = p - a;
        const Vec ba = b - a;
        const float lengthSquared = dot(ba, ba);
        // The nearest position along the line, clamped to its ends. When `a` equals `b` there is
        // no direction to divide by, and 0 turns the capsule into a circle.
        const float h =
            lengthSquared > 0.0f ? std::clamp(dot(pa, ba) / lengthSquared, 0.0f, 1.0f) : 0.0f;
        return length(pa - ba * h) - radius;
    };
}

Sdf polygon(std::vector<Vec> vertices) {
    // Needs at least one vertex, and neighbouring vertices must differ because the squared edge
    // length is a divisor.
    return [v = std::move(vertices)](Vec p) {
        // Distance to the nearest edge, signed by the crossing number (inside = negative).
        float best = dot(p - v[0], p - v[0]);
        bool inside = false;
        // `j` trails `i` and starts at the last vertex, so the closing edge is included.
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            const Vec e = v[j] - v[i];
            const Vec w = p - v[i];
            const float h = std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
            const Vec d = w - e * h;
            best = std::min(best, dot(d, d));
            const bool up = p.y >= v[i].y;
            const bool down = p.y < v[j].y;
            const bool across = e.x * w.y > e.y * w.x;
            // The edge must span the point's row. Pairing >= with < counts a vertex shared by two
            // edges once, and the two cases handle upward and downward edges, so either winding
            // works.
            if ((up && down && across) || (!up && !down && !across)) {
                inside = !inside;
            }
        }
        return inside ? -std::sqrt(best) : std::sqrt(best);
    };
}

Sdf star(Vec centre, float outerRadius, float innerRadius, int points, float turn) {
    std::vector<Vec> vertices;
    const float step = std::numbers::pi_v<float> / static_cast<float>(points);
    for (int i = 0; i < points * 2; ++i) {
        // Minus a quarter turn points up because y grows downwards. Five tips give ten vertices 36
        // degrees apart, alternating outer and inner.
        const float angle = -std::numbers::pi_v<float> * 0.5f + turn + step * static_cast<float>(i);
        const float r = (i % 2 == 0) ? outerRadius : innerRadius;
        vertices.push_back(centre + Vec{std::cos(angle) * r, std::sin(angle) * r});
    }
    return polygon(std::move(vertices));
}

Sdf ring(Vec centre, float radius, float thickness) {
    return [=](Vec p) { return std::abs(length(p - centre) - radius) - thickness * 0.5f; };
}

Sdf arc(Vec centre, float radius, float thickness, float fromAngle, float toAngle) {
    const float middle = (fromAngle + toAngle) * 0.5f;
    const float halfSpan = (toAngle - fromAngle) * 0.5f;
    const Vec a = centre + Vec{std::cos(fromAngle), std::sin(fromAngle)} * radius;
    const Vec b = centre + Vec{std::cos(toAngle), std::sin(toAngle)} * radius;
    const float half = thickness * 0.5f;
    return [=](Vec p) {
        const Vec d = p - centre;
        float angle = std::atan2(d.y, d.x) - middle;
        // Wraps the difference into [-pi, pi], so arcs may cross the seam of atan2. For an arc
        // from 3 to 4, a point at 3.5 comes back as about -2.78; minus the middle that is -6.28,
        // which wraps to 0.
        angle = std::remainder(angle, 2.0f * std::numbers::pi_v<float>);
        if (std::abs(angle) <= halfSpan) {
            return std::abs(length(d) - radius) - half;
        }
        return std::min(length(p - a), length(p - b)) - half;
    };
}

Sdf unite(Sdf a, Sdf b) {
    return [=](Vec p) { return std::min(a(p), b(p)); };
}

Sdf intersect(Sdf a, Sdf b) {
    // The edge is exact, but beyond a corner the maximum can understate the distance, so growing
    // the result may leave that corner sharp.
    return [=](Vec p) { return std::max(a(p), b(p)); };
}

Sdf subtract(Sdf a, Sdf b) {
    return [=](Vec p) { return std::max(a(p), -b(p)); };
}

Sdf grown(Sdf shape, float amount) {
    return [=](Vec p) { return shape(p) - amount; };
}

Sdf outline(Sdf shape, float thickness) {
    return [=](Vec p) { return std::abs(shape(p)) - thickness * 0.5f; };
}

Sdf translated(Sdf shape, Vec by) {
    return [=](Vec p) { return shape(p - by); };
}

} // namespace assetgen
