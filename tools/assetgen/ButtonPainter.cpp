/*
 * Paints raised buttons from a size, a base colour and an icon or label. Both layouts first place
 * the face, leaving room below it for the raised edge, then draw the body and put the icon or text
 * on top in shades derived from the body colour. The pressed look is computed from a finished
 * picture, so it follows any change of layout by itself.
 */
#include "ButtonPainter.h"

#include "Label.h"
#include "Raised.h"
#include "Sdf.h"
#include "TextRenderer.h"
#include "Theme.h"

#include <cmath>

namespace assetgen::buttons {

namespace {

// Pixels reserved for the raised edge under the face; both layouts subtract it, so a larger value
// shrinks or lifts the face.
constexpr float kDepth = 6.0f;

// A white icon with a soft dark shadow under it, on a face of colour `base`.
void drawIcon(Canvas& canvas, const Mask& icon, Rgba base) {
    canvas.shadow(icon, 0, 3, 3.0f, darken(base, 0.6f).withAlpha(0.55f));
    canvas.fill(icon, theme::kWhite);
}

} // namespace

Canvas round(int size, Rgba base, Icon icon, bool crossedOut) {
    Canvas canvas(size, size);
    const auto s = static_cast<float>(size);
    // The face sits above the middle to leave room for the edge and its shadow. At size 96 the
    // centre is (48, 44) and the radius 41, so the face spans rows 3 to 85 and 11 rows remain
    // below.
    const Vec centre{s * 0.5f, s * 0.5f - kDepth * 0.5f - 1.0f};
    const float radius = s * 0.5f - 7.0f;
    const Rgba body = crossedOut ? theme::kMuted : base;
    RaisedStyle style;
    style.depth = kDepth;
    drawRaised(canvas, circle(centre, radius), body, style);

    const float iconSize = radius * 1.2f;
    Mask iconMask = Mask::fromShape(size, size, iconShape(icon, centre, iconSize));
    if (crossedOut) {
        const float reach = iconSize * 0.46f;
        const Vec a = centre + Vec{-reach, -reach};
        const Vec b = centre + Vec{reach, reach};
        const float width = iconSize * 0.07f;
        // The gap is cut with twice the thickness of the slash, so a strip of bare face separates
        // the red line from the white icon on both sides.
        const Mask gap = Mask::fromShape(size, size, capsule(a, b, width * 2.0f));
        const Mask slash = Mask::fromShape(size, size, capsule(a, b, width));
        drawIcon(canvas, iconMask.minus(gap), body);
        canvas.shadow(slash, 0, 2, 2.0f, Rgba{0.0f, 0.0f, 0.0f, 0.4f});
        canvas.fill(slash, Rgba::hex(0xFF5B66));
    } else {
        drawIcon(canvas, iconMask, body);
    }
    return canvas;
}

Canvas wide(const TextRenderer& fonts, int width, int height, Rgba base, const std::string& label,
            std::optional<Icon> icon) {
    Canvas canvas(width, height);
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    const float top = 4.0f;
    const float bottom = h - kDepth - 8.0f;
    const float faceHeight = bottom - top;
    RaisedStyle style;
    style.depth = kDepth;
    drawRaised(canvas, roundRect(7.0f, top, w - 7.0f, bottom, faceHeight * 0.42f), base, style);

    const float middle = (top + bottom) * 0.5f;
    const float iconSize = faceHeight * 0.62f;
    TextStyle text;
    text.size = faceHeight * 0.52f;
    text.outlineWidth = 2.0f;
    text.outline = darken(base, 0.5f).withAlpha(0.9f);
    text.shadowDy = 3;
    text.shadowBlur = 3.0f;
    text.shadow = darken(base, 0.7f).withAlpha(0.5f);
    text.bottom = lighten(base, 0.82f);
    // For a 400 by 120 button with an icon the face is 102 high, the icon about 63, and the label
    // gets 400 - 60 - 77 = 263 pixels.
    const float room = w - 60.0f - (icon ? iconSize + 14.0f : 0.0f);
    text.size = fonts.fitting(label, text.size, room);
    // Measured after fitting, since the width at the first size would put icon and label off
    // centre.
    const float labelWidth = static_cast<float>(fonts.render(label, text.size).width());
    const float groupWidth = labelWidth + (icon ? iconSize + 14.0f : 0.0f);
    float x = (w - groupWidth) * 0.5f;
    if (icon) {
        const Mask iconMask = Mask::fromShape(
            width, height, iconShape(*icon, Vec{x + iconSize * 0.5f, middle}, iconSize));
        drawIcon(canvas, iconMask, base);
        x += iconSize + 14.0f;
    }
    drawText(canvas, fonts, label, Vec{x + labelWidth * 0.5f, middle}, text);
    return canvas;
}

Canvas pressed(const Canvas& normal) {
    // Scales colour only and leaves alpha alone, so both pictures have the same silhouette.
    return normal.darkened(0.78f);
}

} // namespace assetgen::buttons
