/*
 * Paints each effect piece on a fixed-size canvas, from the back layer to the front one. Soft
 * glows either blur a shape's mask or cover the whole canvas and let the paint's alpha make the
 * shape. Coordinates are pixels with y running down, and the functions share no state. A canvas
 * and the masks filled into it must have the same size, so a change of size has to reach the masks
 * and coordinates as well.
 */
#include "EffectPainter.h"

#include "Sdf.h"
#include "Theme.h"

#include <numbers>

namespace assetgen::effects {

namespace {

Mask full(int w, int h) {
    return Mask(w, h, 1.0f);
}

// Both ends share one colour and only the alpha falls to 0. Callers keep the radius within half
// the canvas, so no square edge shows through the full mask.
Paint fading(Vec centre, float radius, Rgba colour) {
    return radial(centre, radius, radius, colour, colour.withAlpha(0.0f));
}

} // namespace

// The cell covers 8 to 74, which leaves 8 pixels on every side for the blurred halo.
Canvas flash() {
    Canvas canvas(82, 82);
    const Mask body = Mask::fromShape(82, 82, roundRect(8, 8, 74, 74, 12));
    canvas.fill(body.blurred(8.0f), Rgba{1.0f, 1.0f, 1.0f, 0.8f});
    canvas.fill(body, radial(Vec{41, 41}, 46, 46, Rgba{1.0f, 1.0f, 1.0f, 1.0f},
                             Rgba{1.0f, 0.97f, 0.85f, 0.75f}));
    return canvas;
}

Canvas spark() {
    Canvas canvas(36, 36);
    const Vec c{18, 18};
    canvas.fill(full(36, 36), fading(c, 16, Rgba::hex(0xFFE27A, 0.6f)));
    canvas.fill(grown(star(c, 16, 3.2f, 4), 0.5f), Rgba::hex(0xFFF6D0));
    canvas.fill(circle(c, 3.5f), theme::kWhite);
    return canvas;
}

Canvas ring() {
    Canvas canvas(160, 160);
    // The namespace is spelled out because the ring() being defined here hides the shape function
    // of that name.
    const Mask band = Mask::fromShape(160, 160, assetgen::ring(Vec{80, 80}, 66, 8));
    canvas.fill(band.blurred(6.0f), Rgba{1.0f, 1.0f, 1.0f, 0.7f});
    canvas.fill(band, Rgba{1.0f, 1.0f, 1.0f, 0.85f});
    return canvas;
}

Canvas shard() {
    Canvas canvas(24, 24);
    const Mask body = Mask::fromShape(24, 24, roundRect(3, 3, 21, 21, 4));
    canvas.fill(body, vertical(3, theme::kWhite, 21, Rgba::hex(0xDDE4FF)));
    // Taking away the body moved 2 pixels down leaves a thin bright edge along its top.
    canvas.fill(body.minus(body.shifted(0, 2)), Rgba{1.0f, 1.0f, 1.0f, 0.8f});
    return canvas;
}

Canvas glow() {
    Canvas canvas(128, 128);
    canvas.fill(full(128, 128), [](Vec p) {
        // Corners lie about 90 from the centre; clamping holds them at 1, where alpha is 0.
        // Halfway out, alpha is 0.5 * 0.5 = 0.25.
        const float d = clamp01(length(p - Vec{64, 64}) / 64.0f);
        const float a = (1.0f - d) * (1.0f - d);
        return Rgba{1.0f, 1.0f, 1.0f, a};
    });
    return canvas;
}

Canvas bombBody() {
    Canvas canvas(64, 64);
    const Vec c{32, 34};
    const Mask ball = Mask::fromShape(64, 64, circle(c, 24));
    // Fuse: a metal cap on the upper right of the ball and a short curved cord.
    const Vec capCentre{50, 17};
    // Unit vectors along and across the cap, tilted 45 degrees up to the right; the corners lie 4
    // along and 6 across from its centre.
    const Vec out{0.7071f, -0.7071f};
    const Vec side{0.7071f, 0.7071f};
    const Sdf cap =
        grown(polygon({capCentre - out * 4.0f - side * 6.0f, capCentre + out * 4.0f - side * 6.0f,
                       capCentre + out * 4.0f + side * 6.0f, capCentre - out * 4.0f + side * 6.0f}),
              1.0f);
    constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;
    canvas.shadow(ball, 0, 3, 4, Rgba{0.0f, 0.0f, 0.0f, 0.5f});
    // The cord starts near (54, 14), inside the cap, which is painted last and hides the joint.
    canvas.fill(arc(Vec{62, 15}, 8, 3, 185 * kDegree, 265 * kDegree), Rgba::hex(0xD9B27A));
    canvas.fill(ball, radial(Vec{24, 25}, 34, 34, Rgba::hex(0x4A5270), Rgba::hex(0x11131F)));
    canvas.fill(Mask::fromShape(64, 64, circle(Vec{23, 24}, 7)).blurred(3.0f),
                Rgba{1.0f, 1.0f, 1.0f, 0.45f});
    canvas.fill(outline(circle(c, 23.5f), 1.2f), Rgba::hex(0x05060C, 0.8f));
    // The cap reaches about 8 above and below its centre at 17, hence the gradient from 9 to 25.
    canvas.fill(cap, vertical(9, Rgba::hex(0xB4BCDD), 25, Rgba::hex(0x4A5275)));
    return canvas;
}

Canvas fuseSpark() {
    Canvas canvas(28, 28);
    const Vec c{14, 14};
    canvas.fill(full(28, 28), fading(c, 13, Rgba::hex(0xFF9A2E, 0.85f)));
    canvas.fill(grown(star(c, 12, 3, 6), 0.5f), Rgba::hex(0xFFE07A));
    canvas.fill(circle(c, 3), theme::kWhite);
    return canvas;
}

Canvas warningGlow() {
    Canvas canvas(96, 96);
    canvas.fill(full(96, 96), [](Vec p) {
        const float d = clamp01(length(p - Vec{48, 48}) / 48.0f);
        // The alpha is 0.85 in the centre, about 0.32 halfway out and 0 at the rim.
        return Rgba::hex(0xFF3B30, (1.0f - d * d) * 0.85f * (1.0f - d));
    });
    return canvas;
}

Canvas explosion() {
    Canvas canvas(160, 160);
    const Vec c{80, 80};
    canvas.fill(full(160, 160), fading(c, 80, Rgba::hex(0xFF7A1A, 0.55f)));
    const Mask outer = Mask::fromShape(160, 160, grown(star(c, 70, 40, 12, 0.13f), 4));
    const Mask inner = Mask::fromShape(160, 160, grown(star(c, 46, 28, 10), 3));
    canvas.fill(outer, radial(c, 72, 72, Rgba::hex(0xFFB22E), Rgba::hex(0xF0431E)));
    canvas.fill(inner, radial(c, 48, 48, Rgba::hex(0xFFFBE0), Rgba::hex(0xFFD23F)));
    return canvas;
}

Canvas smoke() {
    Canvas canvas(64, 64);
    // The circles become one mask before the fill; painted one by one, the translucent overlaps
    // would come out denser.
    Mask puff = Mask::fromShape(64, 64, circle(Vec{32, 36}, 18));
    puff = puff.plus(Mask::fromShape(64, 64, circle(Vec{20, 30}, 12)));
    puff = puff.plus(Mask::fromShape(64, 64, circle(Vec{44, 28}, 13)));
    puff = puff.plus(Mask::fromShape(64, 64, circle(Vec{32, 20}, 12)));
    canvas.fill(puff.blurred(4.0f),
                vertical(8, Rgba::hex(0xB8BCCC, 0.85f), 56, Rgba::hex(0x6B7088, 0.85f)));
    return canvas;
}

} // namespace assetgen::effects
