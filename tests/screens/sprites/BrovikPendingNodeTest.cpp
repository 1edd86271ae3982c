/*
 * Builds pending pieces from catalogue shapes and checks what configData derives from them: size,
 * origin, offset, score and child blocks. A small fixture helper assigns the shape and then
 * configures the node, so the tests read finished values. The last test puts a piece on screen and
 * runs frames between touches, because the scale is read only after time has passed.
 */
#include "screens/sprites/BrovikPendingNode.h"

#include "rules/PendingTileManager.h"
#include "screens/ScreenFixture.h"
#include "screens/sprites/BrovikPendingElement.h"

#include "engine/render/SpriteFrame.h"

class PendingNode : public ScreenFixture {
protected:
    eng::RefPtr<BrovikPendingNode> piece(int group, int index) {
        auto node = BrovikPendingNode::create();
        // The shape has to be in place before configData, which builds the blocks and measures
        // from it; without one the node ends up with no anchor and a score of 0.
        node->shape = catalogue().getTiles(group, index);
        node->configData();
        return node;
    }
};

// The measures the screens park, lift and fit a piece by.
TEST_F(PendingNode, MeasuresOfTheShapes) {
    struct Case {
        const char* what;
        int group, index;
        eng::Size size;
        eng::Vec2 origin, offset;
        int blocks;
    };
    // In these rows the width grows by 82 for each column after the first, so four across give 3 x
    // 82 = 246 and a single column gives 0. The y offset is nine tenths of the height: 123 gives
    // 110.7 and 246 gives 221.4.
    const Case cases[] = {
        {"single block", 0, 0, {0, 123}, {0, 16.4f}, {0, 110.7f}, 1},
        {"bar of two", 1, 0, {82, 123}, {-20.5f, 16.4f}, {24.6f, 110.7f}, 2},
        {"bar of four, horizontal", 3, 1, {246, 123}, {20.5f, 16.4f}, {-24.6f, 110.7f}, 4},
        {"bar of four, vertical", 3, 0, {0, 246}, {0, 0}, {0, 221.4f}, 4},
        {"square of 3 x 3", 8, 0, {164, 164}, {0, 16.4f}, {-16.4f, 147.6f}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = piece(c.group, c.index);
        EXPECT_FLOAT_EQ(p->pieceSize.width, c.size.width);
        EXPECT_FLOAT_EQ(p->pieceSize.height, c.size.height);
        EXPECT_NEAR(p->getOrginPos().x, c.origin.x, 1e-4);
        EXPECT_NEAR(p->getOrginPos().y, c.origin.y, 1e-4);
        EXPECT_NEAR(p->getOffsetSize().x, c.offset.x, 1e-4);
        EXPECT_NEAR(p->getOffsetSize().y, c.offset.y, 1e-4);
        EXPECT_EQ(p->getScore(), c.blocks);
        EXPECT_EQ(p->getChildrenCount(), static_cast<std::size_t>(c.blocks));
    }
    auto single = piece(0, 0);
    EXPECT_EQ(single->anchorElement->getPosition(), eng::Vec2(0.0f, 41.0f));
    auto corner = piece(5, 2);
    EXPECT_EQ(corner->anchorCol - corner->minCol, 1);
}

TEST_F(PendingNode, BlocksShowTheirGroupsPicture) {
    const std::pair<int, const char*> cases[] = {
        {11, "s8.png"}, {10, "s7.png"}, {9, "s6.png"}, {4, "s4.png"}};
    for (auto [group, frame] : cases) {
        auto p = piece(group, 0);
        EXPECT_EQ(p->anchorElement->getSpriteFrame(),
                  eng::SpriteFrameCache::getInstance().getSpriteFrameByName(frame))
            << group;
    }
    auto empty = BrovikPendingNode::create();
    empty->configData();
    EXPECT_EQ(empty->getScore(), 0);
    EXPECT_EQ(empty->anchorElement, nullptr);
}

TEST_F(PendingNode, PickingUpTwiceLeavesEveryBlockAtFullSize) {
    auto made = piece(7, 0);
    // Taken before the move, since made no longer holds the node once show has it.
    BrovikPendingNode* p = made.get();
    show(std::move(made));
    // The second round catches a scale that builds on the last one: 0.8 applied to a block left at
    // 0.8 would give 0.64.
    for (int round = 0; round < 2; ++round) {
        p->touchDownEvent();
        frames(6);
        EXPECT_FLOAT_EQ(p->anchorElement->getScale(), 0.8f);
        p->touchUpEvent();
        frames(6);
    }
    for (const auto& block : p->getChildren()) {
        EXPECT_FLOAT_EQ(block->getScale(), 1.0f);
    }
    EXPECT_EQ(p->getPointByRowCol(2, 3), eng::Vec2(82.0f, -41.0f));
}
