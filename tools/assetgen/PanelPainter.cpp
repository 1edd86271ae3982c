/*
 * Paints the larger interface pictures by stacking layers on a canvas from back to front: shadow,
 * fill, rim and light, then raised parts and text. A dialog is a panel with a message added, and a
 * panel is a body with an optional tab, so changes to the body or tab reach both. Coordinates are
 * pixels with y down, and most vertical gradients share their limits with the shape they fill.
 * Order matters throughout, since a later layer covers an earlier one.
 */
#include "PanelPainter.h"

#include "BlockPainter.h"
#include "Icons.h"
#include "Label.h"
#include "Raised.h"
#include "Sdf.h"
#include "TextRenderer.h"
#include "Theme.h"

#include <algorithm>
#include <array>

namespace assetgen::panels {

namespace {

// The tab spans y = 2 to 72 (2 + 78 - 8), while a body with a tab starts at 34, so the two overlap
// by 38 pixels.
constexpr float kTabHeight = 78.0f;
// The panel body starts this far down so that the tab can stand over its edge.
constexpr float kTabOverhang = 34.0f;

// Derives outline and lower text colour from the colour behind the text, so a title matches its
// tab or ribbon. The upper text colour is left at the default of TextStyle; callers override
// single fields afterwards.
TextStyle titleStyle(Rgba colour, float size) {
    TextStyle style;
    style.size = size;
    style.outlineWidth = 2.5f;
    style.outline = darken(colour, 0.55f);
    style.shadowDy = 3;
    style.shadowBlur = 3.0f;
    style.shadow = Rgba{0.0f, 0.0f, 0.0f, 0.4f};
    style.bottom = lighten(colour, 0.8f);
    return style;
}

void drawBody(Canvas& canvas, float top) {
    const int w = canvas.width();
    const int h = canvas.height();
    const auto fw = static_cast<float>(w);
    const auto fh = static_cast<float>(h);
    // The margins of 16 at the sides and 24 below leave room inside the picture for the shadow,
    // which is moved down 10 and blurred.
    const Sdf body = roundRect(16, top, fw - 16, fh - 24, 40);
    const Mask bodyMask = Mask::fromShape(w, h, body);
    canvas.shadow(bodyMask, 0, 10, 22, Rgba{0.0f, 0.0f, 0.0f, 0.55f});
    canvas.fill(bodyMask, vertical(top, theme::kPanelTop, fh - 24, theme::kPanelBottom));
    // Inner light line and the rim.
    canvas.fill(Mask::fromShape(w, h, outline(grown(body, -9.0f), 1.5f)),
                Rgba{1.0f, 1.0f, 1.0f, 0.06f});
    // Negative growth pulls the line inwards, so the rim lies along the inside of the body's edge
    // instead of widening the panel.
    canvas.fill(
        Mask::fromShape(w, h, outline(grown(body, -2.0f), 3.5f)),
        vertical(top, lighten(theme::kPanelRim, 0.3f), fh - 24, darken(theme::kPanelRim, 0.2f)));
    // A faint sheen over the upper third.
    const Mask inner = Mask::fromShape(w, h, grown(body, -10.0f));
    // The gradient ends in transparent white and stays there, so the lower part of the mask adds
    // nothing. For a height of 600 and top 34 the sheen ends at about y = 232.
    canvas.fill(inner, vertical(top, Rgba{1.0f, 1.0f, 1.0f, 0.07f}, top + (fh - top) * 0.35f,
                                Rgba{1.0f, 1.0f, 1.0f, 0.0f}));
}

void drawTab(Canvas& canvas, const TextRenderer& fonts, const Tab& tab) {
    const auto w = static_cast<float>(canvas.width());
    const float size = 40.0f;
    // The title is rendered here only to measure it.
    const float textWidth = static_cast<float>(fonts.render(tab.title, size).width());
    // The tab follows its title with 45 pixels of room on either side, but is at least 220 wide
    // and leaves 60 free at both sides of the canvas. The canvas limit is applied last and wins:
    // on 300 pixels a short title gets 180, not 220. A text width of 300 on a 600 canvas gives
    // 390.
    const float tabWidth = std::min(w - 120.0f, std::max(220.0f, textWidth + 90.0f));
    const float top = 2.0f;
    const float bottom = top + kTabHeight - 8.0f;
    RaisedStyle style;
    style.depth = 7.0f;
    style.shadowBlur = 6.0f;
    drawRaised(canvas, roundRect((w - tabWidth) * 0.5f, top, (w + tabWidth) * 0.5f, bottom, 26.0f),
               tab.colour, style);
    drawText(canvas, fonts, tab.title, Vec{w * 0.5f, (top + bottom) * 0.5f},
             titleStyle(tab.colour, size));
}

void drawStars(Canvas& canvas, Vec centre, float size, float spacing) {
    const int w = canvas.width();
    const int h = canvas.height();
    // Counting from -2 to 2 keeps the middle star on the centre; a spacing of 58 puts the outer
    // ones 116 to either side.
    for (int i = -2; i <= 2; ++i) {
        const Vec c = centre + Vec{static_cast<float>(i) * spacing, 0.0f};
        const Mask starMask = Mask::fromShape(w, h, iconShape(Icon::Star, c, size));
        canvas.shadow(starMask, 0, 3, 3.0f, Rgba{0.0f, 0.0f, 0.0f, 0.4f});
        // The grown dark copy goes under the gold one, so only a two-pixel border of it stays
        // visible. Filled in the other order it would hide the star.
        canvas.fill(starMask.dilated(2.0f), darken(theme::kGold, 0.5f));
        canvas.fill(starMask, vertical(c.y - size * 0.5f, theme::kGoldLight, c.y + size * 0.5f,
                                       theme::kGoldDeep));
    }
}

void drawCrown(Canvas& canvas, Vec centre, float size) {
    const Mask crownMask =
        Mask::fromShape(canvas.width(), canvas.height(), iconShape(Icon::Crown, centre, size));
    canvas.shadow(crownMask, 0, 2, 2.0f, Rgba{0.0f, 0.0f, 0.0f, 0.45f});
    // The same border technique as for the stars, with a thinner edge.
    canvas.fill(crownMask.dilated(1.5f), darken(theme::kGold, 0.55f));
    canvas.fill(crownMask, vertical(centre.y - size * 0.4f, theme::kGoldLight,
                                    centre.y + size * 0.35f, theme::kGoldDeep));
}

} // namespace

Canvas panel(const TextRenderer& fonts, int width, int height, const std::optional<Tab>& tab) {
    Canvas canvas(width, height);
    // Without a tab the body moves up to y = 8 and uses the space the tab would have needed.
    drawBody(canvas, tab ? kTabOverhang : 8.0f);
    if (tab) {
        drawTab(canvas, fonts, *tab);
    }
    return canvas;
}

Canvas dialog(const TextRenderer& fonts, int width, int height, const Tab& tab,
              const std::string& message, bool stars) {
    Canvas canvas = panel(fonts, width, height, tab);
    const auto w = static_cast<float>(width);
    // The slate base sets only the derived colours; outline and lower colour are then replaced,
    // while size and shadow stay.
    TextStyle style = titleStyle(theme::kSlate, 42.0f);
    style.outline = theme::kInk.withAlpha(0.8f);
    style.bottom = Rgba::hex(0xDCE3FF);
    style.maxWidth = w - 90.0f;
    if (stars) {
        // The star row takes the place just below the tab, so the message moves down from y = 158
        // to 200 to clear it.
        drawStars(canvas, Vec{w * 0.5f, 128.0f}, 46.0f, 58.0f);
        drawText(canvas, fonts, message, Vec{w * 0.5f, 200.0f}, style);
    } else {
        drawText(canvas, fonts, message, Vec{w * 0.5f, 158.0f}, style);
    }
    return canvas;
}

Canvas plate(const TextRenderer& fonts, int width, int height, bool crownCaption) {
    Canvas canvas(width, height);
    const int w = width;
    const int h = height;
    const auto fw = static_cast<float>(w);
    const auto fh = static_cast<float>(h);
    // The corner radius follows the inner height, so plates of different heights keep the same
    // look: a height of 106 gives a radius of 36.
    const Sdf shape = roundRect(3, 3, fw - 3, fh - 3, (fh - 6) * 0.36f);
    const Mask mask = Mask::fromShape(w, h, shape);
    canvas.fill(mask, vertical(3, Rgba::hex(0x0A0E26, 0.78f), fh - 3, Rgba::hex(0x151B40, 0.78f)));
    // Recessed: shadow under the top edge, light on the bottom edge, a thin rim.
    canvas.fill(mask.minus(mask.shifted(0, 4)).blurred(1.5f), Rgba{0.0f, 0.0f, 0.0f, 0.45f});
    // Subtracting a copy moved up by two leaves just a two-pixel strip along the bottom edge. The
    // shadow above uses a copy moved down, which leaves the top edge.
    canvas.fill(mask.minus(mask.shifted(0, -2)), Rgba{1.0f, 1.0f, 1.0f, 0.12f});
    canvas.fill(Mask::fromShape(w, h, outline(grown(shape, -0.5f), 1.5f)),
                theme::kPanelRim.withAlpha(0.55f));
    if (crownCaption) {
        // Crown and word are placed by the height alone, so they stay at the left however wide the
        // plate is. At height 100 the crown is centred at (62, 37) with size 46 and the word at
        // (62, 74).
        const float cx = fh * 0.62f;
        drawCrown(canvas, Vec{cx, fh * 0.37f}, fh * 0.46f);
        TextStyle small;
        small.size = fh * 0.22f;
        small.top = theme::kGoldLight;
        small.bottom = theme::kGold;
        small.outlineWidth = 1.5f;
        small.outline = darken(theme::kGold, 0.7f);
        drawText(canvas, fonts, "BEST", Vec{cx, fh * 0.74f}, small);
    }
    return canvas;
}

Canvas caption(const TextRenderer& fonts, int width, int height, const std::string& text,
               bool crowned) {
    Canvas canvas(width, height);
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    TextStyle style;
    style.size = h * 0.62f;
    style.outlineWidth = 2.0f;
    style.shadowDy = 2;
    style.shadowBlur = 2.0f;
    style.shadow = Rgba{0.0f, 0.0f, 0.0f, 0.45f};
    if (crowned) {
        style.top = theme::kGoldLight;
        style.bottom = theme::kGold;
        style.outline = darken(theme::kGold, 0.7f);
        const float crownSize = h * 0.8f;
        const float textWidth = static_cast<float>(fonts.render(text, style.size).width());
        // Crown, gap and word are centred as one group. With height 50, width 300 and a word 90
        // wide, the crown is 40 and the group 140, so x = 80, the crown's centre is 100 and the
        // word's 175.
        const float group = crownSize + 10.0f + textWidth;
        const float x = (w - group) * 0.5f;
        drawCrown(canvas, Vec{x + crownSize * 0.5f, h * 0.48f}, crownSize);
        drawText(canvas, fonts, text, Vec{x + crownSize + 10.0f + textWidth * 0.5f, h * 0.5f},
                 style);
    } else {
        style.top = Rgba::hex(0xE4E9FF);
        style.bottom = theme::kCaption;
        style.outline = theme::kInk.withAlpha(0.85f);
        drawText(canvas, fonts, text, Vec{w * 0.5f, h * 0.5f}, style);
    }
    return canvas;
}

Canvas gameOverBanner(const TextRenderer& fonts) {
    constexpr int kWidth = 600;
    constexpr int kHeight = 180;
    Canvas canvas(kWidth, kHeight);
    const Rgba red = theme::kRed;
    const Rgba deep = darken(red, 0.42f);

    // Ribbon tails behind the band, each with a notch, and the fold joining them to it.
    const Sdf leftTail = polygon({{8, 66}, {96, 66}, {96, 152}, {8, 152}, {36, 109}});
    // The left tail mirrored about x = 300: 8 becomes 592 and the notch at 36 becomes 564. Change
    // both together to keep the ribbon even.
    const Sdf rightTail = polygon({{592, 66}, {504, 66}, {504, 152}, {592, 152}, {564, 109}});
    // One mask for both tails gives them a single shadow and gradient.
    const Mask tails = Mask::fromShape(kWidth, kHeight, unite(leftTail, rightTail));
    canvas.shadow(tails, 0, 6, 8, Rgba{0.0f, 0.0f, 0.0f, 0.45f});
    canvas.fill(tails, vertical(66, darken(red, 0.2f), 152, deep));
    // Dark triangles from the band's lower edge at 128 down to the tails' lower edge at 152. They
    // go over the tails and under the band, which is drawn next.
    const Sdf folds = unite(polygon({{70, 128}, {96, 128}, {96, 152}}),
                            polygon({{530, 128}, {504, 128}, {504, 152}}));
    canvas.fill(folds, darken(red, 0.65f));

    RaisedStyle style;
    style.depth = 8.0f;
    style.shadowBlur = 10.0f;
    drawRaised(canvas, roundRect(66, 22, 534, 128, 22), red, style);
    // A fine line round the band.
    canvas.fill(outline(roundRect(80, 32, 520, 118, 14), 1.2f), Rgba{1.0f, 1.0f, 1.0f, 0.25f});

    TextStyle text = titleStyle(red, 64.0f);
    // Keeps the words inside the band, which is 468 wide; their centre at y = 75 is the middle of
    // its 22 to 128.
    text.maxWidth = 420.0f;
    text.outlineWidth = 3.5f;
    text.outline = darken(red, 0.65f);
    drawText(canvas, fonts, "GAME OVER", Vec{300, 75}, text);
    return canvas;
}

Canvas title(const TextRenderer& fonts) {
    constexpr int kWidth = 660;
    constexpr int kHeight = 300;
    Canvas canvas(kWidth, kHeight);
    const std::array<const char*, 6> letters = {"B", "R", "O", "V", "I", "K"};
    const std::array<int, 6> colours = {6, 0, 2, 4, 7, 1};
    // Pixels added to y, which points down, so a negative value raises the letter: the tops lie
    // between 32 and 48.
    const std::array<int, 6> lift = {4, -8, 6, -6, 8, -4};
    constexpr int kBlock = 98;
    constexpr int kGap = 8;
    // Six blocks and five gaps take 628 of the 660 pixels, leaving 16 on each side.
    const int left = (kWidth - (6 * kBlock + 5 * kGap)) / 2;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const Canvas block = blocks::letterBlock(
            fonts, theme::kBlockColours[static_cast<std::size_t>(colours[i])], kBlock, letters[i]);
        const int x = left + static_cast<int>(i) * (kBlock + kGap);
        const int y = 40 + lift[i];
        // The block is first put on a transparent canvas of the full picture size, so that its
        // alpha lines up with the target and the blurred shadow can spread beyond the block. The
        // shadow must be painted before the block itself.
        Canvas shadowed(kWidth, kHeight);
        shadowed.draw(block, x, y);
        canvas.shadow(shadowed.alpha(), 0, 8, 10, Rgba{0.0f, 0.0f, 0.0f, 0.5f});
        canvas.draw(shadowed, 0, 0);
    }
    RaisedStyle ribbon;
    ribbon.depth = 6.0f;
    drawRaised(canvas, roundRect(150, 190, 510, 246, 24), theme::kPurple, ribbon);
    TextStyle text = titleStyle(theme::kPurple, 30.0f);
    text.outlineWidth = 2.0f;
    drawText(canvas, fonts, "BLOCK  PUZZLE", Vec{330, 218}, text);
    return canvas;
}

} // namespace assetgen::panels
