/*
 * Builds, chains, applies and inverts 2D affine maps held as six floats. The builders start from
 * the identity and set just the fields they need, so their results can be multiplied in any order
 * the caller wants.
 */
#pragma once

#include "engine/math/Vec2.h"

#include <cmath>

namespace eng {

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }

    static constexpr AffineTransform translation(float x, float y) {
        AffineTransform t;
        t.tx = x;
        t.ty = y;
        return t;
    }

    static constexpr AffineTransform scaling(float sx, float sy) {
        AffineTransform t;
        t.a = sx;
        t.d = sy;
        return t;
    }

    // Rotation by `degrees`, counter-clockwise in a y-up space.
    static AffineTransform rotation(float degrees) {
        // The trigonometric functions take radians: 90 degrees sends (1, 0) to about (0, 1).
        const float r = degrees * 3.14159265358979f / 180.0f;
        AffineTransform t;
        t.a = std::cos(r);
        t.b = std::sin(r);
        t.c = -std::sin(r);
        t.d = std::cos(r);
        return t;
    }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // (this * o): applies `o` first, then this.
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        // Order matters: translation(10, 0) * scaling(2, 2) takes x = 3 to 16, the reverse product
        // takes it to 26.
        AffineTransform r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        return r;
    }

    AffineTransform inverse() const {
        const float det = a * d - b * c;
        // A flattening transform such as scaling(0, 1) has no inverse; the identity stands in, so
        // callers get no failure signal.
        if (det == 0.0f) {
            return identity();
        }
        const float inv = 1.0f / det;
        AffineTransform r;
        r.a = d * inv;
        r.b = -b * inv;
        r.c = -c * inv;
        r.d = a * inv;
        // The inverted linear part applied to the negated offset: scale 2 with tx 10 gives (0 - 2
        // * 10) / 4 = -5.
        r.tx = (c * ty - d * tx) * inv;
        r.ty = (b * tx - a * ty) * inv;
        return r;
    }
};

} // namespace eng
