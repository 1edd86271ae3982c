/*
 * Creates a block with a tile picture and its cell in the piece's grid, swaps that picture for a
 * colour's, and puts the cell back to (0, 0) on reset.
 */
#include "screens/sprites/BrovikPendingElement.h"

#include "rules/BoardCell.h"
#include "screens/sprites/BlockPictures.h"

eng::RefPtr<BrovikPendingElement> BrovikPendingElement::create(int blockRow, int blockCol) {
    auto block = eng::makeRef<BrovikPendingElement>();
    (void)showTilePicture(*block, blockRow, blockCol);
    block->row = blockRow;
    block->col = blockCol;
    return block;
}

void BrovikPendingElement::setMyColor(int color) {
    setSpriteFrame(blockFrameName(rules::BoardCell::pictureNumber(color)));
}

void BrovikPendingElement::reset() {
    BrovikElementBase::reset();
    row = 0;
    col = 0;
}
