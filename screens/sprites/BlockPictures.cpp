#include "screens/sprites/BlockPictures.h"

std::string tilePictureFor(int row, int col) {
    return (row + col) % 2 == 0 ? "gridbg.png" : "gridbg2.png";
}

std::string blockFrameName(int pictureNumber) {
    std::string name = "s";
    name += std::to_string(pictureNumber);
    name += ".png";
    return name;
}
