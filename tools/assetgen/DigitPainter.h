#pragma once

#include "Canvas.h"
#include "Label.h"

#include <string>

namespace assetgen {

class TextRenderer;

// Character atlases for number labels: the digits "0" to "9" in one row of equal cells.
namespace digits {

// Ten cells of `cellWidth` x `cellHeight`; each digit is centred in its cell on a common
// baseline, shrunk from `style.size` if needed so that outline and shadow stay inside the cell.
Canvas atlas(const TextRenderer& fonts, int cellWidth, int cellHeight, const TextStyle& style);
// The same for any run of consecutive characters (an atlas label maps a character to the
// cell of its distance from the first), e.g. "./0123456789" for dates. Each glyph stands on
// the common baseline.
Canvas characters(const TextRenderer& fonts, const std::string& chars, int cellWidth,
                  int cellHeight, const TextStyle& style);

// A plus sign in the same style, for "+120" gains; `width` x `height` like one digit cell.
Canvas plusSign(int width, int height, const TextStyle& style);

// Gold with a dark brown outline: score gains.
TextStyle gainStyle();
// White with a dark outline: bomb countdowns, readable on the bomb.
TextStyle countStyle();
// Light lilac digits without an outline: the leaderboard's dates.
TextStyle dateStyle();
// Large white digits for the running and final score.
TextStyle scoreStyle();
// Gold digits for the best score.
TextStyle bestStyle();

} // namespace digits

} // namespace assetgen
