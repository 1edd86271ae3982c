#pragma once

#include "Canvas.h"
#include "Rgba.h"

namespace assetgen {

class TextRenderer;

// Block pictures: the nine colours of the board, the neutral variants and the lettered
// blocks of the title.
namespace blocks {

inline constexpr int kCell = 82;

// Block `picture` (0 to 8) in its colour with its own mark (dot, ring, bar, diamond, cross,
// triangle, square, star, two dots), which lets players who mix up colours tell blocks apart.
Canvas colourBlock(int picture);

// A plain block of any colour and size, without mark.
Canvas plainBlock(Rgba colour, int size);

// A large block carrying a letter, for the menu title.
Canvas letterBlock(const TextRenderer& fonts, Rgba colour, int size, const std::string& letter);

} // namespace blocks

} // namespace assetgen
