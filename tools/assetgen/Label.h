#pragma once

#include "Canvas.h"
#include "Rgba.h"
#include "Vec.h"

#include <string>

namespace assetgen {

class TextRenderer;

// How a line of text is drawn into a picture: a vertical gradient fill, an optional outline
// and an optional soft drop shadow.
struct TextStyle {
    float size = 40.0f;
    Rgba top{1.0f, 1.0f, 1.0f, 1.0f};
    Rgba bottom{1.0f, 1.0f, 1.0f, 1.0f};
    float outlineWidth = 0.0f;
    Rgba outline{0.0f, 0.0f, 0.0f, 1.0f};
    int shadowDy = 0;
    float shadowBlur = 0.0f;
    Rgba shadow{0.0f, 0.0f, 0.0f, 0.0f};
    // If > 0, the size shrinks until the text is at most this wide.
    float maxWidth = 0.0f;
};

// Draws `text` with its ink centred on `centre`.
void drawText(Canvas& canvas, const TextRenderer& fonts, const std::string& text, Vec centre,
              const TextStyle& style);

// Draws `text` with the top left corner of its ink at `topLeft`.
void drawTextFrom(Canvas& canvas, const TextRenderer& fonts, const std::string& text, Vec topLeft,
                  const TextStyle& style);

} // namespace assetgen
