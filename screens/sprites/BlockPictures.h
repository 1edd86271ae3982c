#pragma once

#include <string>

namespace eng {
class Sprite;
}

// Names of the pictures board cells and waiting blocks show.

// The checkerboard tile: "gridbg.png" where row + column is even, "gridbg2.png" where odd.
std::string tilePictureFor(int row, int col);

// The sprite-sheet frame of a picture number: "s<n>.png".
std::string blockFrameName(int pictureNumber);

// Shows the checkerboard tile of (row, col) on `sprite`. A tile picture that cannot be read
// leaves the sprite one cell large all the same (the pictures' own size), so that the block
// drawn on it, and everything placed by its size, stays where it belongs. False then.
bool showTilePicture(eng::Sprite& sprite, int row, int col);
