/*
 * Holds the plain cell's rule state; the two operations with empty bodies leave that state
 * untouched.
 */
#include "rules/BoardCell.h"

namespace rules {

int BoardCell::pictureNumber(int color) {
    if (color == 9) {
        return 6;
    }
    if (color == 10) {
        return 7;
    }
    if (color >= 11) {
        return 8;
    }
    return color;
}

void BoardCell::setMyColor(int color) {
    // To make a coloured bomb, set the colour before calling changeToBomb(); the other order
    // disarms it.
    isBomb = false;
    myColor = color == kEmptyColor ? kEmptyColor : pictureNumber(color);
}

void BoardCell::setChildOpacity(float) {}

void BoardCell::playDropFadeIn() {}

void BoardCell::changeToBomb() {
    isBomb = true;
    bombCount = kBombStartCount;
}

void BoardCell::setBombCount(int count) {
    bombCount = count;
}

} // namespace rules
