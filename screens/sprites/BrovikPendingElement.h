#pragma once

#include "screens/sprites/BrovikElementBase.h"

// One block of a waiting piece: a sprite that shows the block picture of its piece's colour.
class BrovikPendingElement : public BrovikElementBase {
public:
    static eng::RefPtr<BrovikPendingElement> create(int row, int col);

    virtual int getRow() const { return row; }
    virtual void setRow(int v) { row = v; }
    virtual int getCol() const { return col; }
    virtual void setCol(int v) { col = v; }

    // Shows the block picture of a colour value: 9, 10 and 11 show 6, 7 and 8. The picture
    // replaces the tile the block was made with.
    void setMyColor(int color);

    void reset();

    static eng::Size getElementSize() { return elementSizeOf<BrovikPendingElement>(); }

private:
    int row = 0;
    int col = 0;
};
