/*
 * Keeps the waiting pieces in a list of raw pointers whose order is the slot order, while the host
 * node holds the pieces as its children. layOut has to run before pieces are dealt or born,
 * because both use the width and slot centre it stores. A press goes through pieceAt, lift and
 * follow, and letGo sends the piece back to its homePos. A dropped piece leaves the list through
 * take, after which resetAllPendingNode slides the others to the slots of their new indexes.
 */
#include "screens/game/PieceTray.h"

#include "rules/BoardGeometry.h"
#include "rules/game/GameTiming.h"
#include "screens/sprites/BrovikPendingElement.h"
#include "screens/sprites/BrovikPendingNode.h"

#include "engine/actions/Actions.h"

#include <algorithm>
#include <cmath>

namespace {

// 236.98 between slot centres.
constexpr float kSlotStep = 2.89f * static_cast<float>(rules::kCellPitch);
constexpr float kSlotSize = 205.0f;
constexpr float kSlotCentreY = 230.4f;
constexpr float kWaitingScale = 0.48f;
constexpr std::uint8_t kDimmedOpacity = 100;
// How far off the right edge each opening piece starts: left, middle, right.
constexpr float kOpeningOffsets[3] = {160.0f, 360.0f, 560.0f};

eng::Rect slotRectAround(eng::Vec2 centre) {
    return {centre.x - kSlotSize * 0.5f, centre.y - kSlotSize * 0.5f, kSlotSize, kSlotSize};
}

float distance(eng::Vec2 a, eng::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

void PieceTray::layOut(float width, float offsetY) {
    visibleWidth = width;
    slotCenter = {width * 0.5f, offsetY + kSlotCentreY};
    for (int slot = 0; slot < 3; ++slot) {
        slotRects[static_cast<std::size_t>(slot)] = slotRectAround(getSlotCentre(slot));
    }
}

eng::Vec2 PieceTray::getSlotCentre(int slot) const {
    // Slot 1 sits on the centre and the others one step to each side: at width 720 the x values
    // are 123.02, 360 and 596.98.
    return slotCenter + eng::Vec2(static_cast<float>(slot - 1) * kSlotStep, 0.0f);
}

BrovikPendingNode* PieceTray::makePiece(const BrovikPendingTile* shape) {
    auto piece = BrovikPendingNode::create();
    piece->shape = shape;
    piece->configData();
    // The pointer is read before the move empties the RefPtr; from then on the host's reference
    // keeps the piece alive.
    BrovikPendingNode* raw = piece.get();
    host_.addChild(std::move(piece), kPieceZ);
    return raw;
}

void PieceTray::dealOpeningPieces(const std::array<const BrovikPendingTile*, 3>& shapes) {
    for (int slot = 0; slot < 3; ++slot) {
        BrovikPendingNode* piece = makePiece(shapes[static_cast<std::size_t>(slot)]);
        // The same formula as in resetAllPendingNode, so a later reset leaves a piece that keeps
        // its slot where it is.
        piece->homePos = getSlotCentre(slot) - piece->getOrginPos();
        piece->touchRect = slotRects[static_cast<std::size_t>(slot)];
        pendingNodes.push_back(piece);
        piece->setPosition(visibleWidth + piece->pieceSize.width + kOpeningOffsets[slot],
                           piece->homePos.y);
        piece->setScale(kWaitingScale);
        piece->runAction(eng::MoveTo::create(rules::timing::kOpeningMove, piece->homePos));
    }
}

// Sets neither homePos nor touchRect, so resetAllPendingNode must follow before the piece can be
// picked or sent home.
void PieceTray::bornPendingNode(const BrovikPendingTile* shape) {
    BrovikPendingNode* piece = makePiece(shape);
    piece->setScale(kWaitingScale);
    piece->setPosition(visibleWidth + piece->pieceSize.width + kOpeningOffsets[0],
                       getSlotCentre(2).y - piece->getOrginPos().y);
    pendingNodes.push_back(piece);
}

void PieceTray::resetAllPendingNode() {
    for (std::size_t i = 0; i < pendingNodes.size(); ++i) {
        BrovikPendingNode* piece = pendingNodes[i];
        // The index decides the slot: once the left piece of three is taken, the former middle one
        // has index 0 and moves left.
        const eng::Vec2 centre = getSlotCentre(static_cast<int>(i));
        piece->touchRect = slotRectAround(centre);
        piece->homePos = centre - piece->getOrginPos();
        piece->setLocalZOrder(kPieceZ);
        piece->runAction(eng::MoveTo::create(rules::timing::kCloseUpMove, piece->homePos));
    }
}

// Only the list entry goes. The node stays on the host, so moveToMatch can still animate it, and
// the held pointer is cleared separately by release.
void PieceTray::take(BrovikPendingNode* piece) {
    const auto it = std::find(pendingNodes.begin(), pendingNodes.end(), piece);
    if (it != pendingNodes.end()) {
        pendingNodes.erase(it);
    }
}

void PieceTray::moveToMatch(BrovikPendingNode* piece, eng::Vec2 target) {
    // With the anchor block at (41, 82) in the piece and a target of (300, 500), the piece moves
    // to (259, 418). Without an anchor element the piece's own position lands on the target.
    const eng::Vec2 anchorInPiece =
        piece->anchorElement != nullptr ? piece->anchorElement->getPosition() : eng::Vec2{};
    piece->runAction(eng::Sequence::create(
        {eng::MoveTo::create(rules::timing::kGlideTime, target - anchorInPiece),
         eng::RemoveSelf::create()}));
}

void PieceTray::removeAll() {
    for (BrovikPendingNode* piece : pendingNodes) {
        piece->removeFromParent();
    }
    pendingNodes.clear();
}

void PieceTray::fadeIn(BrovikPendingNode* piece, eng::Vec2 point, bool byMouse) {
    piece->setLocalZOrder(kHeldPieceZ);
    // A move home or into a slot may still be running and would pull the piece away from the
    // pointer.
    piece->stopAllActions();
    piece->runAction(eng::ScaleTo::create(rules::timing::kLiftTime, 1.0f));
    piece->setPosition(point + piece->getLiftOffset(byMouse));
    piece->touchDownEvent();
}

void PieceTray::fadeOut(BrovikPendingNode* piece) {
    piece->setLocalZOrder(kPieceZ);
    constexpr float time = rules::timing::kLetGoTime;
    // Both actions run together, so the piece shrinks on its way home. The held pointer is left
    // alone; lift and letGo manage it.
    piece->runAction(eng::Spawn::create(
        {eng::ScaleTo::create(time, kWaitingScale), eng::MoveTo::create(time, piece->homePos)}));
    piece->touchUpEvent();
}

BrovikPendingNode* PieceTray::pieceAt(eng::Vec2 point) const {
    for (BrovikPendingNode* piece : pendingNodes) {
        // The whole 205-wide slot is tested, not the piece's picture, so a small piece is easy to
        // pick. The slots are 236.98 apart and do not overlap.
        if (piece->touchRect.containsPoint(point)) {
            return piece;
        }
    }
    return nullptr;
}

int PieceTray::slotOf(const BrovikPendingNode* piece) const {
    const auto it = std::find(pendingNodes.begin(), pendingNodes.end(), piece);
    return it == pendingNodes.end() ? -1 : static_cast<int>(it - pendingNodes.begin());
}

void PieceTray::dim(const std::vector<bool>& fitsNowhere) {
    for (std::size_t i = 0; i < pendingNodes.size() && i < fitsNowhere.size(); ++i) {
        // Full opacity is written back too, so a piece that fits again loses its dimming.
        const std::uint8_t opacity = fitsNowhere[i] ? kDimmedOpacity : 255;
        for (const auto& child : pendingNodes[i]->getChildren()) {
            if (child->getLocalZOrder() == BrovikPendingNode::kBlockZOrder) {
                child->setOpacity(opacity);
            }
        }
    }
}

void PieceTray::lift(BrovikPendingNode* piece, eng::Vec2 point, bool byMouse) {
    if (curPendingNode != nullptr) {
        fadeOut(curPendingNode);
    }
    curPendingNode = piece;
    heldByMouse = byMouse;
    // Must come after fadeOut: if the piece lifted is the one already held, this stops the return
    // move just started.
    fadeIn(piece, point, byMouse);
    touchStart = point;
    dragged = false;
}

void PieceTray::follow(eng::Vec2 point) {
    if (curPendingNode == nullptr) {
        return;
    }
    if (distance(point, touchStart) > kTapSlop) {
        // Stays set until the next lift, so moving 12 away and back again is still a drag.
        dragged = true;
    }
    curPendingNode->setPosition(point + curPendingNode->getLiftOffset(heldByMouse));
}

bool PieceTray::isTap(eng::Vec2 point) const {
    // The distance is checked again because the release point may not have passed through follow.
    return !dragged && distance(point, touchStart) <= kTapSlop;
}

void PieceTray::letGo() {
    if (curPendingNode != nullptr) {
        fadeOut(curPendingNode);
        curPendingNode = nullptr;
    }
}
