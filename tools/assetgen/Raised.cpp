/*
 * Builds a raised body from stacked translucent and opaque fills that come from a single mask of
 * the face, so shadow, lip, rims and gloss stay aligned. The order of the fills matters, because
 * each later layer is blended over the earlier ones.
 */
#include "Raised.h"

#include <cmath>

namespace assetgen {

Paint raisedFacePaint(Rgba base, float top, float bottom) {
    return vertical(top, lighten(base, 0.22f), bottom, darken(base, 0.04f));
}

void drawRaised(Canvas& canvas, const Sdf& face, Rgba base, const RaisedStyle& style) {
    const int w = canvas.width();
    const int h = canvas.height();
    const int depth = static_cast<int>(std::lround(style.depth));
    const Mask faceMask = Mask::fromShape(w, h, face);
    // The lip also lies under the face; once the face is filled, what stays visible is the band
    // `depth` rows tall below it.
    const Mask lipMask = faceMask.plus(faceMask.shifted(0, depth));
    const auto bounds = faceMask.inkBounds();
    if (!bounds) {
        return;
    }
    const auto top = static_cast<float>(bounds->top);
    const auto bottom = static_cast<float>(bounds->bottom);

    canvas.shadow(lipMask, 0, style.shadowDy, style.shadowBlur,
                  Rgba{0.0f, 0.0f, 0.0f, style.shadowAlpha});
    canvas.fill(lipMask,
                vertical(top, darken(base, 0.30f), bottom + style.depth, darken(base, 0.50f)));
    canvas.fill(faceMask, raisedFacePaint(base, top, bottom));

    // A bright rim along the top edge and a fainter one along the bottom of the face.
    const Mask topEdge = faceMask.minus(faceMask.shifted(0, 3));
    canvas.fill(topEdge, Rgba{1.0f, 1.0f, 1.0f, 0.45f});
    const Mask bottomEdge = faceMask.minus(faceMask.shifted(0, -2));
    canvas.fill(bottomEdge, Rgba{0.0f, 0.0f, 0.0f, 0.18f});

    // Gloss: the upper part of the face, a little inset, fading out downwards.
    const float glossBottom = top + (bottom - top) * 0.52f;
    const Mask inset = Mask::fromShape(w, h, grown(face, -4.0f));
    // Negative above `glossBottom`, so the shape covers the upper part: a face from row 10 to 110
    // puts the limit at 62.
    const Mask upper = Mask::fromShape(
        w, h, [=](Vec p) { return p.y - glossBottom; }, 6.0f);
    canvas.fill(inset.times(upper), vertical(top, Rgba{1.0f, 1.0f, 1.0f, style.gloss}, glossBottom,
                                             Rgba{1.0f, 1.0f, 1.0f, 0.0f}));
}

} // namespace assetgen
