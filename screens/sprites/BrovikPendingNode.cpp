/*
 * Turns a shape into a node of block sprites and works out where that node sits in a slot, above a
 * finger or over the mouse pointer. configData fills the placement data, the sprites and the
 * measures, and the offset methods read those results, so it has to run first. The offset methods
 * find the blocks through blockElements or the stored measures, while scaleBlocks reaches them
 * through the child list by their z-order.
 */
#include "screens/sprites/BrovikPendingNode.h"

#include "rules/BoardGeometry.h"
#include "rules/BrovikPendingTile.h"
#include "rules/game/GameTiming.h"
#include "screens/sprites/BrovikPendingElement.h"

#include "engine/actions/Actions.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr auto kPitch = static_cast<float>(rules::kCellPitch);
constexpr float kHeldBlockScale = 0.8f;
// Grid cell (0, 0): two columns left of the node's x, one and a half rows above its y.
const eng::Vec2 kGridOrigin{-2.0f * kPitch, 1.5f * kPitch};

} // namespace

eng::RefPtr<BrovikPendingNode> BrovikPendingNode::create() {
    auto node = eng::makeRef<BrovikPendingNode>();
    node->setAnchorPoint({0.5f, 0.5f});
    return node;
}

void BrovikPendingNode::configData() {
    if (shape == nullptr) {
        return;
    }
    // The measures are those of the rules' placement data; the blocks follow the same scan.
    static_cast<rules::PiecePlacement&>(*this) = rules::PiecePlacement::fromShape(shape);
    gridOrigin = kGridOrigin;
    // Both limits start beyond the blocks' range so that the first block sets each of them. A
    // shape without blocks leaves them at 10000 and -10000, which add up to 0 in getOrginPos.
    minBlockX = 10000;
    maxBlockX = -10000;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            if (!shape->hasBlock(r, c)) {
                continue;
            }
            auto block = BrovikPendingElement::create(r, c);
            const rules::PointF p = rules::getPointByRowCol({gridOrigin.x, gridOrigin.y}, r, c);
            block->setPosition(p.x, p.y);
            // Slots run row by row, so row 2, column 3 is slot 13. Cells without a block stay
            // null, and readers of the array have to skip them.
            blockElements[static_cast<std::size_t>(r * 5 + c)] = block.get();
            block->setMyColor(shape->tileGroup);
            block->setAnchorPoint({0.5f, 0.5f});
            if (anchorElement == nullptr) {
                anchorElement = block.get();
            }
            if (p.x < static_cast<float>(minBlockX)) {
                minBlockX = static_cast<int>(p.x);
            }
            if (p.x > static_cast<float>(maxBlockX)) {
                maxBlockX = static_cast<int>(p.x);
            }
            // The z-order is what marks a child as a block for scaleBlocks. The reference moves
            // into the child list here, so block is not to be used afterwards.
            addChild(std::move(block), kBlockZOrder);
        }
    }
    colSpanF = static_cast<float>(colSpan);
    // A piece of one row counts as 1.5 pitches high, which also raises the finger offset taken
    // from this height.
    pieceSize = eng::Size(static_cast<float>(colSpan) * kPitch,
                          rowSpan < 2 ? 1.5f * kPitch : static_cast<float>(rowSpan) * kPitch);
}

eng::Vec2 BrovikPendingNode::getOrginPos() const {
    // Half of the blocks' middle x: limits of 0 and 100 have their middle at 50 and give 25.
    const float x = static_cast<float>(static_cast<double>(minBlockX + maxBlockX) / 2.0 * 0.5);
    switch (rowSpan) {
    case 0:
        return {x, 16.4f};
    case 1:
        return {x, 49.2f};
    case 2:
        return {x, 16.4f};
    default:
        return {0.0f, 0.0f};
    }
}

eng::Vec2 BrovikPendingNode::getOffsetSize() const {
    const double width = pieceSize.width;
    const double height = pieceSize.height;
    // A single column moves right by 0.3 of its width, a wider piece left by 0.1: a width of 200
    // gives -20.
    const double x = colSpanF == 1.0f ? 0.3 * width : -0.1 * width;
    return {static_cast<float>(x), static_cast<float>(0.9 * height)};
}

eng::Vec2 BrovikPendingNode::getMouseOffset() const {
    bool any = false;
    eng::Vec2 low;
    eng::Vec2 high;
    for (const BrovikPendingElement* block : blockElements) {
        if (block == nullptr) {
            continue;
        }
        const eng::Vec2 p = block->getPosition();
        low = any ? eng::Vec2(std::min(low.x, p.x), std::min(low.y, p.y)) : p;
        high = any ? eng::Vec2(std::max(high.x, p.x), std::max(high.y, p.y)) : p;
        any = true;
    }
    // The pointer goes a quarter cell below the blocks' middle; where that is a gap in the
    // shape (a corner), onto the block nearest to it instead, so it is always on a block.
    const eng::Vec2 lift(0.0f, 0.25f * kPitch);
    eng::Vec2 pointer = (low + high) * 0.5f - lift;
    eng::Vec2 nearest = pointer;
    // Negative means no block has been measured yet. On equal distances the earlier slot wins.
    float best = -1.0f;
    for (const BrovikPendingElement* block : blockElements) {
        if (block == nullptr) {
            continue;
        }
        const eng::Vec2 d = block->getPosition() - pointer;
        const float distance = d.x * d.x + d.y * d.y;
        if (best < 0.0f || distance < best) {
            best = distance;
            nearest = block->getPosition();
        }
    }
    const float half = 0.5f * kPitch;
    // The pointer is on a block when it is within half a pitch on both axes. With the nearest
    // block straight below at 0.75 pitch it is in a gap, and moves to a quarter pitch below that
    // block's centre.
    if (best >= 0.0f &&
        (std::abs(nearest.x - pointer.x) > half || std::abs(nearest.y - pointer.y) > half)) {
        pointer = nearest - lift;
    }
    return eng::Vec2() - pointer;
}

void BrovikPendingNode::scaleBlocks(float scale) {
    // Snapshot: stopping actions runs no user code, but keep the loop independent of the list.
    const auto children = getChildren();
    for (const auto& child : children) {
        if (child->getLocalZOrder() != kBlockZOrder) {
            continue;
        }
        // A quick press and release would otherwise leave two scalings running on one block, each
        // towards its own size.
        child->stopAllActions();
        child->runAction(eng::ScaleTo::create(rules::timing::kHeldBlockScaleTime, scale));
    }
}

void BrovikPendingNode::touchDownEvent() {
    scaleBlocks(kHeldBlockScale);
}

void BrovikPendingNode::touchUpEvent() {
    scaleBlocks(1.0f);
}

eng::Vec2 BrovikPendingNode::getPointByRowCol(int row, int col) const {
    const rules::PointF p = rules::getPointByRowCol({gridOrigin.x, gridOrigin.y}, row, col);
    return {p.x, p.y};
}
