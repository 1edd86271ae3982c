/*
 * Paints the key list from a fixed table onto a panel with a tab. For each row the caps go down
 * from left to right, each one starting where the last one ended plus a gap, and the action text
 * follows in a column of its own. A cap's width comes from its rendered label, while row positions
 * come from the constants alone.
 */
#include "KeyListPainter.h"

#include "Label.h"
#include "PanelPainter.h"
#include "Raised.h"
#include "Sdf.h"
#include "TextRenderer.h"
#include "Theme.h"

#include <algorithm>
#include <string>
#include <vector>

namespace assetgen::keylist {

namespace {

struct Row {
    std::vector<std::string> keys;
    std::string action;
};

// The keys of a game, as `brovik --help` lists them.
const std::vector<Row>& rows() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<Row> list = {
        {{"1", "2", "3"}, "Pick a piece"},
        {{"Tab"}, "The next piece"},
        {{"\xE2\x86\x90", "\xE2\x86\x92", "\xE2\x86\x91", "\xE2\x86\x93"}, "Move it"},
        {{"Enter", "Space"}, "Drop it"},
        {{"Esc"}, "Put it back, pause"},
        {{"H"}, "Hint"},
        {{"F1", "?"}, "These keys"},
        {{"F11"}, "Full screen"},
    };
    return list;
}

// The middle of the first row's caps. Eight rows end at 138 + 7 * 66 = 600, with caps down to 625;
// the close button is centred at 690, so another row would run into it.
constexpr float kFirstRowY = 138.0f;
constexpr float kRowPitch = 66.0f;
constexpr float kKeysLeft = 52.0f;
// Four caps of minimum width end at 52 + 4 * 50 + 3 * 10 = 282, short of this column.
constexpr float kActionLeft = 320.0f;
constexpr float kCapHeight = 50.0f;
constexpr float kCapMinWidth = 50.0f;
constexpr float kCapPadding = 26.0f;
constexpr float kCapGap = 10.0f;
constexpr float kCapText = 26.0f;
constexpr float kActionText = 30.0f;

TextStyle capStyle() {
    TextStyle style;
    // Must be the size drawCap measures with, or labels no longer match their caps.
    style.size = kCapText;
    style.top = theme::kWhite;
    style.bottom = Rgba::hex(0xDCE3FF);
    style.outlineWidth = 1.5f;
    style.outline = darken(theme::kSlate, 0.5f);
    return style;
}

TextStyle actionStyle() {
    TextStyle style;
    style.size = kActionText;
    style.top = Rgba::hex(0xE4E9FF);
    style.bottom = theme::kCaption;
    style.outlineWidth = 1.5f;
    style.outline = theme::kInk.withAlpha(0.85f);
    style.shadowDy = 2;
    style.shadowBlur = 2.0f;
    style.shadow = Rgba{0.0f, 0.0f, 0.0f, 0.4f};
    // 640 - 320 - 40 = 280, so a long action shrinks before it reaches the panel's right side.
    style.maxWidth = static_cast<float>(kWidth) - kActionLeft - 40.0f;
    return style;
}

// One key cap with its label, its left edge at x; returns its right edge.
float drawCap(Canvas& canvas, const TextRenderer& fonts, const std::string& key, float x,
              float middle) {
    const float textWidth = static_cast<float>(fonts.render(key, kCapText).width());
    // A label 40 wide gives a cap of 66; one of 12 would give 38 and is raised to 50, so short
    // keys stay square.
    const float width = std::max(kCapMinWidth, textWidth + kCapPadding);
    const float top = middle - kCapHeight * 0.5f;
    RaisedStyle style;
    style.depth = 5.0f;
    style.shadowDy = 3;
    style.shadowBlur = 4.0f;
    style.gloss = 0.2f;
    // The face is shorter than the cap by the depth, 45 of 50, and the label is centred on the
    // face, 2.5 above the row's middle.
    drawRaised(canvas, roundRect(x, top, x + width, top + kCapHeight - style.depth, 10.0f),
               theme::kSlate, style);
    drawText(canvas, fonts, key, Vec{x + width * 0.5f, middle - style.depth * 0.5f}, capStyle());
    return x + width;
}

} // namespace

Canvas panel(const TextRenderer& fonts) {
    Canvas canvas = panels::panel(fonts, kWidth, kHeight, panels::Tab{"KEYS", theme::kBlue});
    const TextStyle action = actionStyle();
    float y = kFirstRowY;
    for (const Row& row : rows()) {
        float x = kKeysLeft;
        for (const std::string& key : row.keys) {
            x = drawCap(canvas, fonts, key, x, y) + kCapGap;
        }
        // Aligned by the top of the capital that starts each line, so rows read evenly
        // whatever descenders they have.
        drawTextFrom(canvas, fonts, row.action, Vec{kActionLeft, y - kActionText * 0.36f}, action);
        y += kRowPitch;
    }
    return canvas;
}

} // namespace assetgen::keylist
