#include "BackgroundPainter.h"

#include "Random.h"
#include "Sdf.h"
#include "Theme.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Canvas paintBackground() {
    constexpr int kWidth = 720;
    constexpr int kHeight = 1440;
    Canvas canvas(kWidth, kHeight);
    const Mask all(kWidth, kHeight, 1.0f);

    // Sky: lighter at the top, deep at the bottom.
    canvas.fill(all, [](Vec p) {
        const float t = p.y / kHeight;
        return t < 0.45f ? mix(theme::kSkyTop, theme::kSkyMiddle, t / 0.45f)
                         : mix(theme::kSkyMiddle, theme::kSkyBottom, (t - 0.45f) / 0.55f);
    });
    // A faint violet haze upper left and a teal one lower right give the flat sky depth.
    canvas.fill(all, radial(Vec{150, 330}, 520, 420, Rgba::hex(0x5A3FA8, 0.20f),
                            Rgba::hex(0x5A3FA8, 0.0f)));
    canvas.fill(all, radial(Vec{620, 1120}, 520, 460, Rgba::hex(0x1E7FA0, 0.14f),
                            Rgba::hex(0x1E7FA0, 0.0f)));

    // Soft stars, more of them higher up.
    Random random(20240611);
    Mask stars(kWidth, kHeight);
    Mask glows(kWidth, kHeight);
    for (int i = 0; i < 170; ++i) {
        const float x = random.range(0, kWidth);
        const float y = std::pow(random.unit(), 1.6f) * kHeight;
        const float r = random.range(0.5f, 1.5f);
        const float brightness = random.range(0.25f, 0.8f);
        const int cx = static_cast<int>(x);
        const int cy = static_cast<int>(y);
        for (int py = std::max(0, cy - 3); py < std::min(kHeight, cy + 4); ++py) {
            for (int px = std::max(0, cx - 3); px < std::min(kWidth, cx + 4); ++px) {
                const float d = length(Vec{px + 0.5f - x, py + 0.5f - y}) - r;
                stars.at(px, py) = std::max(stars.at(px, py), clamp01(0.5f - d) * brightness);
            }
        }
        if (r > 1.25f) {
            glows.at(cx, cy) = 1.0f;
        }
    }
    canvas.fill(glows.blurred(10.0f).scaled(14.0f), Rgba::hex(0xAFC4FF, 0.35f));
    canvas.fill(stars, Rgba::hex(0xDDE6FF));

    // Vignette towards the corners.
    canvas.fill(all, radial(Vec{kWidth / 2.0f, kHeight * 0.45f}, kWidth * 0.95f, kHeight * 0.62f,
                            Rgba{0.0f, 0.0f, 0.0f, 0.0f}, Rgba{0.0f, 0.0f, 0.0f, 0.45f}));

    // A little noise keeps the gradients from banding in 8 bits and JPEG.
    Random dither(77);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Rgba& p = canvas.pixel(x, y);
            const float n = (dither.unit() - 0.5f) * (1.6f / 255.0f);
            p.r += n;
            p.g += n;
            p.b += n;
        }
    }
    return canvas;
}

} // namespace assetgen
