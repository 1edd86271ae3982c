#pragma once

#include "rules/PiecePlacement.h"

#include "engine/base/RefPtr.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"

#include <array>

class BrovikPendingElement;

// A waiting piece on screen: one block sprite per block of its shape, laid out on the
// board's pitch, plus the measures the screens need to park it in a slot, hold it under the
// finger and fit it onto the board (the placement data the rules read).
class BrovikPendingNode : public eng::Node, public rules::PiecePlacement {
public:
    static constexpr int kBlockZOrder = 1;

    // An empty piece; the screen sets `shape`, then calls configData once.
    static eng::RefPtr<BrovikPendingNode> create();

    // Builds the blocks from the shape and works out the measures. Nothing without a shape.
    void configData();

    // Offset of the resting position from the slot centre: homePos = centre - getOrginPos().
    eng::Vec2 getOrginPos() const;
    // Offset of a held piece from the finger: every block lies above the touch point.
    eng::Vec2 getOffsetSize() const;
    // Offset of a piece held by the mouse from the pointer: the pointer does not hide what
    // it holds, so the piece sits over it, its blocks' middle a quarter cell above it (or,
    // where that leaves the pointer in a gap of the shape, the block nearest to it).
    eng::Vec2 getMouseOffset() const;
    // The offset for a piece held by the mouse or by a finger.
    eng::Vec2 getLiftOffset(bool byMouse) const {
        return byMouse ? getMouseOffset() : getOffsetSize();
    }
    // Blocks shrink while the piece is held and grow back when it is let go.
    void touchDownEvent();
    void touchUpEvent();
    // Local centre of a grid cell.
    eng::Vec2 getPointByRowCol(int row, int col) const;

    eng::Vec2 homePos;
    eng::Rect touchRect;
    eng::Vec2 gridOrigin;
    eng::Size pieceSize;
    int minBlockX = 0;
    int maxBlockX = 0;
    float colSpanF = 0.0f;
    BrovikPendingElement* anchorElement = nullptr;
    std::array<BrovikPendingElement*, 25> blockElements{};

private:
    void scaleBlocks(float scale);
};
