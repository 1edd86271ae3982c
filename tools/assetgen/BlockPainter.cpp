#include "BlockPainter.h"

#include "Label.h"
#include "Sdf.h"
#include "Theme.h"

#include <numbers>
#include <string>

namespace assetgen::blocks {

namespace {

// The mark of each picture, centred on `c`, about 26 pixels across on an 82 pixel block.
Sdf markShape(int picture, Vec c) {
    switch (picture) {
    case 0:
        return circle(c, 7.5f);
    case 1:
        return ring(c, 9.5f, 5.0f);
    case 2:
        return capsule(c - Vec{11.5f, 0.0f}, c + Vec{11.5f, 0.0f}, 3.6f);
    case 3:
        return grown(polygon({c + Vec{0, -12}, c + Vec{12, 0}, c + Vec{0, 12}, c + Vec{-12, 0}}),
                     1.0f);
    case 4:
        return unite(capsule(c - Vec{11, 0}, c + Vec{11, 0}, 3.4f),
                     capsule(c - Vec{0, 11}, c + Vec{0, 11}, 3.4f));
    case 5:
        return grown(polygon({c + Vec{0, -11.5f}, c + Vec{11.5f, 8.5f}, c + Vec{-11.5f, 8.5f}}),
                     1.5f);
    case 6:
        return roundRect(c.x - 8.5f, c.y - 8.5f, c.x + 8.5f, c.y + 8.5f, 2.5f);
    case 7:
        return grown(star(c + Vec{0, 1}, 12.5f, 5.4f, 5), 0.8f);
    default:
        return unite(circle(c - Vec{8.5f, 0}, 5.2f), circle(c + Vec{8.5f, 0}, 5.2f));
    }
}

// The body shared by every block: a darker rounded base with a lit face above its lower
// lip, a bright top edge and a gloss.
void drawBody(Canvas& canvas, Rgba colour) {
    const auto size = static_cast<float>(canvas.width());
    const float k = size / static_cast<float>(kCell);
    const int w = canvas.width();
    const int h = canvas.height();

    const Sdf body = roundRect(3 * k, 3 * k, size - 3 * k, size - 3 * k, 12 * k);
    const Sdf face = roundRect(5 * k, 4.5f * k, size - 5 * k, size - 8.5f * k, 10 * k);
    const Mask bodyMask = Mask::fromShape(w, h, body);
    const Mask faceMask = Mask::fromShape(w, h, face);

    canvas.fill(bodyMask,
                vertical(3 * k, darken(colour, 0.22f), size - 3 * k, darken(colour, 0.42f)));
    canvas.fill(faceMask,
                vertical(4.5f * k, lighten(colour, 0.20f), size - 8.5f * k, darken(colour, 0.02f)));
    // Top edge catches the light; a thin dark seam separates face and lip.
    canvas.fill(faceMask.minus(faceMask.shifted(0, static_cast<int>(2 * k + 0.5f))),
                Rgba{1.0f, 1.0f, 1.0f, 0.50f});
    canvas.fill(faceMask.shifted(0, 1).minus(faceMask), Rgba{0.0f, 0.0f, 0.0f, 0.20f});
    // Gloss over the upper face.
    const Mask gloss = Mask::fromShape(w, h, roundRect(9 * k, 8 * k, size - 9 * k, 37 * k, 8 * k));
    canvas.fill(gloss, vertical(8 * k, Rgba{1.0f, 1.0f, 1.0f, 0.34f}, 37 * k,
                                Rgba{1.0f, 1.0f, 1.0f, 0.02f}));
    // A fine dark line round the whole block keeps it crisp on light neighbours.
    canvas.fill(outline(body, 1.0f * k), darken(colour, 0.6f).withAlpha(0.55f));
}

} // namespace

Canvas colourBlock(int picture) {
    const Rgba colour = theme::kBlockColours[static_cast<std::size_t>(picture)];
    Canvas canvas(kCell, kCell);
    drawBody(canvas, colour);
    // Engraved mark: a light lower edge under a darker recess, quiet beside the colour.
    const Vec centre{41.0f, 39.0f};
    const Mask mark = Mask::fromShape(kCell, kCell, markShape(picture, centre));
    canvas.fill(mark.shifted(0, 1), Rgba{1.0f, 1.0f, 1.0f, 0.30f});
    canvas.fill(mark, darken(colour, 0.50f).withAlpha(0.42f));
    return canvas;
}

Canvas plainBlock(Rgba colour, int size) {
    Canvas canvas(size, size);
    drawBody(canvas, colour);
    return canvas;
}

Canvas letterBlock(const TextRenderer& fonts, Rgba colour, int size, const std::string& letter) {
    Canvas canvas = plainBlock(colour, size);
    TextStyle style;
    style.size = static_cast<float>(size) * 0.66f;
    style.outlineWidth = static_cast<float>(size) * 0.035f;
    style.outline = darken(colour, 0.55f);
    style.shadowDy = 3;
    style.shadowBlur = 3.0f;
    style.shadow = Rgba{0.0f, 0.0f, 0.0f, 0.35f};
    style.bottom = lighten(colour, 0.80f);
    const auto s = static_cast<float>(size);
    drawText(canvas, fonts, letter, Vec{s * 0.5f, s * 0.46f}, style);
    return canvas;
}

} // namespace assetgen::blocks
