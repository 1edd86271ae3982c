/*
 * Renders a line of text to an ink mask, places it on whole pixels and paints shadow, outline and
 * gradient into the caller's canvas in that order. Both public functions choose the size and skip
 * empty ink in the same way; they differ only in how they find the top left corner.
 */
#include "Label.h"

#include "TextRenderer.h"

#include <cmath>

namespace assetgen {

namespace {

float fittedSize(const TextRenderer& fonts, const std::string& text, const TextStyle& style) {
    // The limit leaves out the outline, which adds its width on either side.
    return style.maxWidth > 0.0f ? fonts.fitting(text, style.size, style.maxWidth) : style.size;
}

// Draws the ink of a text with its top left corner at (left, top).
void drawInk(Canvas& canvas, const Mask& ink, int left, int top, const TextStyle& style) {
    // Filling needs a mask of the canvas's size, so the small ink mask is first set into one.
    const Mask glyphs = ink.placed(canvas.width(), canvas.height(), left, top);
    const Mask body = style.outlineWidth > 0.0f ? glyphs.dilated(style.outlineWidth) : glyphs;
    if (style.shadow.a > 0.0f) {
        canvas.shadow(body, 0, style.shadowDy, style.shadowBlur, style.shadow);
    }
    if (style.outlineWidth > 0.0f) {
        canvas.fill(body, style.outline);
    }
    const auto t = static_cast<float>(top);
    canvas.fill(glyphs, vertical(t, style.top, t + static_cast<float>(ink.height()), style.bottom));
}

} // namespace

void drawText(Canvas& canvas, const TextRenderer& fonts, const std::string& text, Vec centre,
              const TextStyle& style) {
    const Mask ink = fonts.render(text, fittedSize(fonts, text, style));
    if (ink.width() == 0) {
        return;
    }
    // Ink 25 wide centred on 100 starts at 87.5, which rounds to 88.
    const int left =
        static_cast<int>(std::lround(centre.x - static_cast<float>(ink.width()) * 0.5f));
    const int top =
        static_cast<int>(std::lround(centre.y - static_cast<float>(ink.height()) * 0.5f));
    drawInk(canvas, ink, left, top, style);
}

void drawTextFrom(Canvas& canvas, const TextRenderer& fonts, const std::string& text, Vec topLeft,
                  const TextStyle& style) {
    const Mask ink = fonts.render(text, fittedSize(fonts, text, style));
    if (ink.width() == 0) {
        return;
    }
    drawInk(canvas, ink, static_cast<int>(std::lround(topLeft.x)),
            static_cast<int>(std::lround(topLeft.y)), style);
}

} // namespace assetgen
