#pragma once

#include "screens/game/ScreenPart.h"

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

#include <array>
#include <vector>

struct BrovikPendingTile;
class BrovikPendingNode;

// The three waiting pieces of a game screen: their slots below the board, dealing them in,
// closing up after a drop, and the piece held. A piece is held by a pointer that lifts it
// at a point and moves it about; the pointer may be a finger or the mouse (the screen's
// touch handlers) or anything else that names a point, such as a keyboard cursor. The
// pieces are children of the screen (the host), so that they sort with the board and the
// effects around them.
class PieceTray : public ScreenPart {
public:
    static constexpr int kPieceZ = 10;
    static constexpr int kHeldPieceZ = 20;
    // A press that has gone no further than this from where it began is a tap.
    static constexpr float kTapSlop = 10.0f;

    explicit PieceTray(eng::Node& host) : ScreenPart(host) {}

    // The slots' places for a layout area visibleWidth wide and a layout shift offsetY.
    void layOut(float visibleWidth, float offsetY);
    // Centre of slot 0, 1 or 2 (left, middle, right).
    eng::Vec2 getSlotCentre(int slot) const;

    // The opening pieces, left to right, flying in from the right edge.
    void dealOpeningPieces(const std::array<const BrovikPendingTile*, 3>& shapes);
    // A new piece waiting off the right edge, at the end of the list (it moves in with
    // resetAllPendingNode).
    void bornPendingNode(const BrovikPendingTile* shape);
    // Every piece moves to the slot of its place in the list.
    void resetAllPendingNode();
    // Glides a dropped piece in 0.1 s so that its anchor block lands on target, then
    // removes it from the screen.
    void moveToMatch(BrovikPendingNode* piece, eng::Vec2 target);
    // Takes a piece off the list (the others keep their order).
    void take(BrovikPendingNode* piece);
    void removeAll();

    // Lifting a piece to full size at a point, and letting it go back to its slot.
    void fadeIn(BrovikPendingNode* piece, eng::Vec2 point, bool byMouse = false);
    void fadeOut(BrovikPendingNode* piece);

    // The piece whose slot holds a point, or null.
    BrovikPendingNode* pieceAt(eng::Vec2 point) const;
    // The list place (slot) of a piece, or -1.
    int slotOf(const BrovikPendingNode* piece) const;
    // Dims every piece that fits nowhere (the game-over test's hint).
    void dim(const std::vector<bool>& fitsNowhere);

    // The held piece, or null.
    BrovikPendingNode* held() const { return curPendingNode; }
    // Lifts a piece at a point (another held piece goes back first). A finger hides what it
    // touches, so its piece is lifted well above it; a mouse's piece sits over the pointer.
    void lift(BrovikPendingNode* piece, eng::Vec2 point, bool byMouse = false);
    // The held piece follows the pointer, offset as a lifted piece is.
    void follow(eng::Vec2 point);
    // Whether the press on the held piece has become a drag.
    bool isDragged() const { return dragged; }
    // Whether a release at this point ends a tap: the press never went further than
    // kTapSlop from where it began.
    bool isTap(eng::Vec2 point) const;
    // Any held piece goes back to its slot.
    void letGo();
    // Forgets the held piece without moving it (it has been dropped).
    void release() { curPendingNode = nullptr; }

    const std::vector<BrovikPendingNode*>& pieces() const { return pendingNodes; }

private:
    BrovikPendingNode* makePiece(const BrovikPendingTile* shape);

    float visibleWidth = 720.0f;
    eng::Vec2 slotCenter;
    std::array<eng::Rect, 3> slotRects{};
    BrovikPendingNode* curPendingNode = nullptr;
    std::vector<BrovikPendingNode*> pendingNodes;
    // Where the press on the held piece began, and whether it has gone further than a tap
    // since.
    eng::Vec2 touchStart;
    bool dragged = false;
    bool heldByMouse = false;
};
