/*
 * Builds colour functions of a position; they capture their colours and geometry by value, so they
 * can outlive the call that made them.
 */
#include "Paint.h"

namespace assetgen {

Paint solid(Rgba colour) {
    return [=](Vec) { return colour; };
}

Paint linear(Vec p0, Rgba c0, Vec p1, Rgba c1) {
    const Vec axis = p1 - p0;
    const float lengthSquared = dot(axis, axis);
    return [=](Vec p) {
        // When both ends coincide there is no direction to divide by, so c0 is used everywhere.
        const float t = lengthSquared > 0.0f ? clamp01(dot(p - p0, axis) / lengthSquared) : 0.0f;
        return mix(c0, c1, t);
    };
}

Paint vertical(float y0, Rgba c0, float y1, Rgba c1) {
    return linear(Vec{0.0f, y0}, c0, Vec{0.0f, y1}, c1);
}

Paint radial(Vec centre, float rx, float ry, Rgba inner, Rgba outer) {
    return [=](Vec p) {
        const Vec d{(p.x - centre.x) / rx, (p.y - centre.y) / ry};
        return mix(inner, outer, clamp01(length(d)));
    };
}

} // namespace assetgen
