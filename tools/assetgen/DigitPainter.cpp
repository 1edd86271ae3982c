/*
 * Paints number atlases and plus signs by laying a shadow, an outline and a gradient fill over one
 * another in a cell. The atlas function passes its ten digits to the general character version,
 * which first finds one font size that suits all the glyphs, then a shared baseline, and only then
 * draws. Each glyph gets its own cell canvas, which is copied into the sheet in string order. The
 * style functions return plain values that a caller passes back in as the look of a sheet or plus
 * sign.
 */
#include "DigitPainter.h"

#include "Sdf.h"
#include "TextRenderer.h"
#include "Theme.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace assetgen::digits {

namespace {

const std::string kDigits = "0123456789";

// Draws the style's shadow, outline and fill of `glyph` (a mask of the cell's size whose ink
// spans rows `top` to `bottom`) into `cell`.
void drawInk(Canvas& cell, const Mask& glyph, float top, float bottom, const TextStyle& style) {
    // The outline is the glyph grown on all sides and painted first; the glyph's own fill then
    // covers its middle and leaves a rim. The shadow uses the grown shape too, so it matches the
    // outlined silhouette.
    const Mask body = style.outlineWidth > 0.0f ? glyph.dilated(style.outlineWidth) : glyph;
    if (style.shadow.a > 0.0f) {
        cell.shadow(body, 0, style.shadowDy, style.shadowBlur, style.shadow);
    }
    if (style.outlineWidth > 0.0f) {
        cell.fill(body, style.outline);
    }
    cell.fill(glyph, vertical(top, style.top, bottom, style.bottom));
}

} // namespace

Canvas atlas(const TextRenderer& fonts, int cellWidth, int cellHeight, const TextStyle& style) {
    return characters(fonts, kDigits, cellWidth, cellHeight, style);
}

Canvas characters(const TextRenderer& fonts, const std::string& chars, int cellWidth,
                  int cellHeight, const TextStyle& style) {
    const int count = static_cast<int>(chars.size());
    const auto glyph = [&chars](int i) {
        return std::string(1, chars[static_cast<std::size_t>(i)]);
    };
    // Room kept free on each side: an outline of 2.2 gives 3 + 1 = 4, so a 40 wide cell leaves 32
    // for ink.
    const float margin = std::ceil(style.outlineWidth) + 1.0f;
    float size = style.size;
    // The size falls in half steps until the widest and the tallest glyph both fit, so the whole
    // sheet shares one size. Below 6 the search stops even if nothing fits, which keeps a tiny
    // cell from looping on.
    for (;; size -= 0.5f) {
        int widest = 0;
        int tallest = 0;
        for (int d = 0; d < count; ++d) {
            const Mask ink = fonts.render(glyph(d), size);
            widest = std::max(widest, ink.width());
            tallest = std::max(tallest, ink.height());
        }
        const bool fits =
            static_cast<float>(widest) + 2.0f * margin <= static_cast<float>(cellWidth) &&
            static_cast<float>(tallest) + 2.0f * margin + static_cast<float>(style.shadowDy) <=
                static_cast<float>(cellHeight);
        if (fits || size < 6.0f) {
            break;
        }
    }
    // "0" sets the baseline even when it is not among the characters. With a cell height of 60,
    // ink of 26 and a shadow offset of 2, the baseline is 84 / 2 = 42.
    const int height = fonts.render("0", size).height();
    // Common baseline: the ink of "0" (with the shadow below it) centred in the cell.
    const int baseline = static_cast<int>(
        std::lround((static_cast<float>(cellHeight + height - style.shadowDy)) * 0.5f));

    Canvas sheet(cellWidth * count, cellHeight);
    for (int d = 0; d < count; ++d) {
        const Mask ink = fonts.render(glyph(d), size);
        // A canvas of its own cuts the blurred shadow off at the cell's edge, so it can't reach
        // the neighbouring character.
        Canvas cell(cellWidth, cellHeight);
        // An odd leftover pixel goes to the left: ink 25 wide in a cell of 40 starts at 7 + 1 = 8
        // and leaves 7 on the right.
        const int x = (cellWidth - ink.width()) / 2 + ((cellWidth - ink.width()) % 2 != 0 ? 1 : 0);
        const int y = baseline - ink.height();
        drawInk(cell, ink.placed(cellWidth, cellHeight, x, y), static_cast<float>(y),
                static_cast<float>(baseline), style);
        sheet.draw(cell, d * cellWidth, 0);
    }
    return sheet;
}

Canvas plusSign(int width, int height, const TextStyle& style) {
    Canvas cell(width, height);
    const float arm = static_cast<float>(std::min(width, height)) * 0.34f;
    // Raised by half the shadow offset, so that sign and shadow together are centred.
    const Vec c{static_cast<float>(width) * 0.5f,
                (static_cast<float>(height) - static_cast<float>(style.shadowDy)) * 0.5f};
    const float thickness = arm * 0.3f;
    const Sdf plus = unite(capsule(c - Vec{arm, 0}, c + Vec{arm, 0}, thickness),
                           capsule(c - Vec{0, arm}, c + Vec{0, arm}, thickness));
    drawInk(cell, Mask::fromShape(width, height, plus), c.y - arm - thickness,
            c.y + arm + thickness, style);
    return cell;
}

TextStyle gainStyle() {
    TextStyle style;
    style.size = 36.0f;
    style.top = theme::kGoldLight;
    style.bottom = theme::kGoldDeep;
    style.outlineWidth = 2.2f;
    style.outline = Rgba::hex(0x4A2200);
    style.shadowDy = 2;
    style.shadowBlur = 2.0f;
    style.shadow = Rgba{0.0f, 0.0f, 0.0f, 0.5f};
    return style;
}

TextStyle countStyle() {
    TextStyle style;
    style.size = 36.0f;
    style.top = theme::kWhite;
    style.bottom = Rgba::hex(0xFFE3D6);
    style.outlineWidth = 2.4f;
    style.outline = Rgba::hex(0x1A0C12);
    style.shadowDy = 2;
    style.shadowBlur = 2.0f;
    style.shadow = Rgba{0.0f, 0.0f, 0.0f, 0.55f};
    return style;
}

// The outline width stays 0, so the outline pass is skipped and the margin is just 1.
TextStyle dateStyle() {
    TextStyle style;
    style.size = 22.0f;
    style.top = Rgba::hex(0xE4E0FF);
    style.bottom = Rgba::hex(0xBDB6E8);
    style.shadowDy = 1;
    style.shadowBlur = 1.0f;
    style.shadow = Rgba{0.0f, 0.0f, 0.0f, 0.5f};
    return style;
}

TextStyle scoreStyle() {
    TextStyle style;
    style.size = 56.0f;
    style.top = theme::kWhite;
    style.bottom = Rgba::hex(0xC9D3FF);
    style.outlineWidth = 2.5f;
    style.outline = theme::kInk;
    style.shadowDy = 3;
    style.shadowBlur = 3.0f;
    style.shadow = Rgba{0.0f, 0.0f, 0.0f, 0.5f};
    return style;
}

TextStyle bestStyle() {
    TextStyle style;
    style.size = 34.0f;
    style.top = theme::kGoldLight;
    style.bottom = theme::kGold;
    style.outlineWidth = 2.0f;
    style.outline = Rgba::hex(0x3A2200);
    style.shadowDy = 2;
    style.shadowBlur = 2.0f;
    style.shadow = Rgba{0.0f, 0.0f, 0.0f, 0.45f};
    return style;
}

} // namespace assetgen::digits
