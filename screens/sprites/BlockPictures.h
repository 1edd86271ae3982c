#pragma once

#include <string>

// Names of the pictures board cells and waiting blocks show.

// The checkerboard tile: "gridbg.png" where row + column is even, "gridbg2.png" where odd.
std::string tilePictureFor(int row, int col);

// The sprite-sheet frame of a picture number: "s<n>.png".
std::string blockFrameName(int pictureNumber);
