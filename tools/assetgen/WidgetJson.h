#pragma once

#include "NamedDocument.h"

#include <string>

namespace assetgen::widgets {

// A character atlas picture file: glyphs of `width` x `height` from "0" on.
struct DigitFont {
    const char* file;
    int width;
    int height;
};

inline constexpr DigitFont kScoreDigits{"digits_score_40x52.png", 40, 52};
inline constexpr DigitFont kBestDigits{"digits_best_26x32.png", 26, 32};

// Widgets of the layout format (res/README.md), positioned in their parent's units, y up.
// Pictures are sprite-sheet frames.

// A holder without size or picture: its children are placed round its position.
Json container(const std::string& name, float x, float y);
// A holder of the given size anchored at its centre, at (x, y): children are placed from its
// lower-left corner. The overlays' roots, which the code places and scales round that point.
Json centredPanel(const std::string& name, float x, float y, float width, float height);
Json image(const std::string& name, float x, float y, const std::string& frame);
// Shows "<stem>.png", and "<stem>_pressed.png" while pressed.
Json button(const std::string& name, float x, float y, const std::string& stem);
// A number label centred on its position, so that a growing number stays centred.
Json number(const std::string& name, float x, float y, const DigitFont& font,
            const std::string& text);

// Appends `child` to the widget's children.
Json& add(Json& parent, Json child);

// A whole layout file for the 720 x 1280 design resolution.
Json layoutFile(Json root);

} // namespace assetgen::widgets
