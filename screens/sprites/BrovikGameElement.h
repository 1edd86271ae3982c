#pragma once

#include "rules/BoardCell.h"
#include "screens/sprites/BrovikElementBase.h"

namespace eng {
class Armature;
class LabelAtlas;
} // namespace eng

// One cell of the board as the player sees it: a checkerboard tile, the block picture when
// the cell is filled or previewed, and in bomb mode a bomb with its countdown. The cell is
// also the rule state the game screens read and write (isFilled, isTips, myColor, isBomb,
// bombCount); every rule change of its colour or bomb also redraws it.
class BrovikGameElement : public BrovikElementBase, public rules::BoardCell {
public:
    // The cell's z-order on its screen: a bomb draws over the cells around it.
    static constexpr int kCellZOrder = 1;
    static constexpr int kBombCellZOrder = 10;

    static eng::RefPtr<BrovikGameElement> create(int row, int col);

    BrovikGameElement();

    // A cell showing a picture file instead of a tile.
    bool initWithFile(const std::string& fileName);

    virtual int getRow() const { return row; }
    virtual void setRow(int v) { row = v; }
    virtual int getCol() const { return col; }
    virtual void setCol(int v) { col = v; }

    // -1 empties the cell (every child goes); a colour adds its block picture on top.
    void setMyColor(int color) override;
    // Opacity of the newest block picture.
    void setChildOpacity(float opacity) override;
    void playDropFadeIn() override;
    // Shows the bomb animation with the count 9.
    void changeToBomb() override;
    // Shows the count; warns at exactly 3, explodes at 0 or less.
    void setBombCount(int count) override;

    void reset();

    // Size of the element picture, looked up once for this class.
    static eng::Size getElementSize() { return elementSizeOf<BrovikGameElement>(); }

    eng::Sprite* colorImage = nullptr;
    eng::Armature* bombAnim = nullptr;
    eng::LabelAtlas* countLabel = nullptr;
};
