#include "BoardPainter.h"

#include "Sdf.h"
#include "Theme.h"

namespace assetgen::board {

namespace {

constexpr int kDesignWidth = 720;
constexpr int kDesignHeight = 1280;
constexpr float kPitch = 82.0f;

// Board cells in picture rows (y down) of a 1280 high picture centred on the screen.
constexpr float kBoardLeft = kDesignWidth / 2.0f - 285.0f - kPitch / 2.0f; // 34
constexpr float kBoardRight = kBoardLeft + 8 * kPitch;                     // 690
constexpr float kBoardTop = kDesignHeight - (1003.7f + kPitch / 2.0f);     // 235.3
constexpr float kBoardBottom = kBoardTop + 8 * kPitch;                     // 891.3

// Slots, in the rows of the tray picture whose centre row is design height 0.
constexpr int kTraySize = 720;
constexpr float kSlotRow = kTraySize / 2.0f - 230.4f;
constexpr float kSlotStep = 236.98f;

} // namespace

Canvas tile(bool even) {
    Canvas canvas(82, 82);
    const Rgba base = even ? theme::kTileA : theme::kTileB;
    const Sdf shape = roundRect(2, 2, 80, 80, 9);
    const Mask mask = Mask::fromShape(82, 82, shape);
    canvas.fill(mask, vertical(2, lighten(base, 0.03f), 80, darken(base, 0.05f)));
    // Recessed look: a shadow under the top edge, a faint light on the bottom edge.
    canvas.fill(mask.minus(mask.shifted(0, 3)), Rgba{0.0f, 0.0f, 0.0f, 0.22f});
    canvas.fill(mask.minus(mask.shifted(0, -2)), Rgba{1.0f, 1.0f, 1.0f, 0.05f});
    canvas.fill(outline(grown(shape, -1.0f), 1.0f), Rgba{1.0f, 1.0f, 1.0f, 0.035f});
    return canvas;
}

Canvas frame() {
    Canvas canvas(kDesignWidth, kDesignHeight);
    const int w = canvas.width();
    const int h = canvas.height();

    // Soft light behind the score header.
    canvas.fill(Mask(w, h, 1.0f), radial(Vec{360, 120}, 340, 110, theme::kPanelRim.withAlpha(0.16f),
                                         theme::kPanelRim.withAlpha(0.0f)));

    const Sdf outer =
        roundRect(kBoardLeft - 14, kBoardTop - 14, kBoardRight + 14, kBoardBottom + 14, 26);
    const Mask outerMask = Mask::fromShape(w, h, outer);
    canvas.shadow(outerMask, 0, 12, 28, Rgba{0.0f, 0.0f, 0.0f, 0.55f});
    canvas.shadow(outerMask, 0, 0, 22, theme::kPanelRim.withAlpha(0.22f));
    canvas.fill(outerMask, vertical(kBoardTop - 14, lighten(theme::kFrameFill, 0.06f),
                                    kBoardBottom + 14, darken(theme::kFrameFill, 0.1f)));
    // Rim: bright at the top, fading towards the bottom.
    canvas.fill(Mask::fromShape(w, h, outline(grown(outer, -1.5f), 2.5f)),
                vertical(kBoardTop - 14, lighten(theme::kPanelRim, 0.25f), kBoardBottom + 14,
                         theme::kPanelRim.withAlpha(0.45f)));

    // The well the tiles sit in; the gaps between tiles show it as fine grid lines.
    const Sdf well =
        roundRect(kBoardLeft - 4, kBoardTop - 4, kBoardRight + 4, kBoardBottom + 4, 16);
    const Mask wellMask = Mask::fromShape(w, h, well);
    canvas.fill(wellMask, theme::kWell);
    canvas.fill(wellMask.minus(wellMask.shifted(0, 4)), Rgba{0.0f, 0.0f, 0.0f, 0.35f});
    canvas.fill(wellMask.minus(wellMask.shifted(0, -2)), Rgba{1.0f, 1.0f, 1.0f, 0.08f});
    return canvas;
}

Canvas slotTray() {
    Canvas canvas(kDesignWidth, kTraySize);
    const int w = canvas.width();
    const int h = canvas.height();
    // Design heights 110 to 350 above the screen's bottom edge.
    const float top = kTraySize / 2.0f - 348.0f;
    const float bottom = kTraySize / 2.0f - 112.0f;
    const Sdf panel = roundRect(14, top, w - 14, bottom, 32);
    const Mask panelMask = Mask::fromShape(w, h, panel);
    canvas.shadow(panelMask, 0, 10, 24, Rgba{0.0f, 0.0f, 0.0f, 0.5f});
    canvas.fill(panelMask, vertical(top, theme::kPanelTop.withAlpha(0.92f), bottom,
                                    theme::kPanelBottom.withAlpha(0.92f)));
    canvas.fill(
        Mask::fromShape(w, h, outline(grown(panel, -1.5f), 2.5f)),
        vertical(top, lighten(theme::kPanelRim, 0.2f), bottom, theme::kPanelRim.withAlpha(0.35f)));

    for (int k = -1; k <= 1; ++k) {
        const float cx = w / 2.0f + static_cast<float>(k) * kSlotStep;
        const float half = 94.0f;
        const Sdf slot = roundRect(cx - half, kSlotRow - half, cx + half, kSlotRow + half, 26);
        const Mask slotMask = Mask::fromShape(w, h, slot);
        canvas.fill(slotMask, theme::kWell.withAlpha(0.62f));
        canvas.fill(slotMask.minus(slotMask.shifted(0, 5)).blurred(2.0f),
                    Rgba{0.0f, 0.0f, 0.0f, 0.35f});
        canvas.fill(slotMask.minus(slotMask.shifted(0, -2)), Rgba{1.0f, 1.0f, 1.0f, 0.07f});
    }
    return canvas;
}

Canvas dimmingMask() {
    Canvas canvas(128, 128);
    canvas.fill(Mask(128, 128, 1.0f), Rgba::hex(0x03050F, 0.72f));
    return canvas;
}

} // namespace assetgen::board
