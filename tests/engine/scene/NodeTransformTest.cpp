/*
 * Checks how position, anchor, scale, rotation and nesting turn a node's own coordinates into
 * world coordinates and back. The tests build nodes with one helper and compare conversions,
 * bounding boxes and hit tests with values worked out by hand. Points passed to the plain
 * conversions count from the lower-left corner of the content rectangle, those passed to the AR
 * ones from the anchor.
 */
#include "engine/scene/Node.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

using test::expectNear;

RefPtr<Node> box(Vec2 position, Size size, Vec2 anchor) {
    auto node = Node::create();
    node->setContentSize(size);
    node->setAnchorPoint(anchor);
    node->setPosition(position);
    return node;
}

TEST(NodeTransformTest, AnchorPointSitsAtThePosition) {
    struct Case {
        Vec2 anchor;
        Vec2 lowerLeftInParent;
    };
    // A 100 x 40 node at (300, 200).
    for (const Case c :
         {Case{{0.0f, 0.0f}, {300.0f, 200.0f}}, Case{{0.5f, 0.5f}, {250.0f, 180.0f}},
          Case{{1.0f, 1.0f}, {200.0f, 160.0f}}, Case{{0.0f, 0.5f}, {300.0f, 180.0f}}}) {
        // The lower-left corner is the position less anchor times size: for (0.5, 0.5) that is
        // (300 - 50, 200 - 20) = (250, 180).
        auto node = box({300.0f, 200.0f}, {100.0f, 40.0f}, c.anchor);
        expectNear(node->convertToWorldSpace({0.0f, 0.0f}), c.lowerLeftInParent);
        expectNear(node->convertToWorldSpaceAR({0.0f, 0.0f}), {300.0f, 200.0f});
        const Rect bounds = node->getBoundingBox();
        expectNear(bounds.origin, c.lowerLeftInParent);
        EXPECT_FLOAT_EQ(bounds.size.width, 100.0f);
        EXPECT_FLOAT_EQ(bounds.size.height, 40.0f);
    }
}

TEST(NodeTransformTest, ScaleAndRotationTurnAroundTheAnchor) {
    auto node = box({300.0f, 200.0f}, {100.0f, 40.0f}, {0.5f, 0.5f});
    node->setScale(2.0f, 0.5f);
    // The anchor stays put; the corners move out by the scale.
    expectNear(node->convertToWorldSpace({50.0f, 20.0f}), {300.0f, 200.0f});
    // This corner lies (-50, -20) from the anchor; scaled by (2, 0.5) that becomes (-100, -10),
    // giving (200, 190).
    expectNear(node->convertToWorldSpace({0.0f, 0.0f}), {200.0f, 190.0f});
    expectNear(node->convertToWorldSpace({100.0f, 40.0f}), {400.0f, 210.0f});
    EXPECT_FLOAT_EQ(node->getBoundingBox().size.width, 200.0f);
    EXPECT_FLOAT_EQ(node->getBoundingBox().size.height, 20.0f);

    // Back to scale 1, so that the checks below see the rotation alone.
    node->setScale(1.0f);
    node->setRotation(90.0f); // counter-clockwise: the right-hand side points up
    // 50 to the right of the anchor becomes 50 above it; in the next check, 20 above becomes 20 to
    // the left.
    expectNear(node->convertToWorldSpace({100.0f, 20.0f}), {300.0f, 250.0f});
    expectNear(node->convertToWorldSpace({50.0f, 40.0f}), {280.0f, 200.0f});
    const Rect turned = node->getBoundingBox();
    // A quarter turn swaps width and height, with a tolerance because float sines and cosines are
    // not exact.
    EXPECT_NEAR(turned.size.width, 40.0f, 1e-3f);
    EXPECT_NEAR(turned.size.height, 100.0f, 1e-3f);
}

TEST(NodeTransformTest, NestedNodesComposeToWorldAndBack) {
    // A screen layer, a piece scaled 0.48 in its slot, a block inside it.
    auto layer = box({0.0f, 80.0f}, {720.0f, 1440.0f}, {0.0f, 0.0f});
    // With no size the anchor shifts nothing, so the piece's origin lies at its position.
    auto piece = box({360.0f, 310.4f}, {0.0f, 0.0f}, {0.5f, 0.5f});
    piece->setScale(0.48f);
    auto block = box({-82.0f, 41.0f}, {82.0f, 82.0f}, {0.5f, 0.5f});
    layer->addChild(piece);
    piece->addChild(block);

    // Block centre: piece position + 0.48 × (−82, 41), lifted by the layer's 80.
    const Vec2 centre = block->convertToWorldSpaceAR({0.0f, 0.0f});
    expectNear(centre, {360.0f - 0.48f * 82.0f, 80.0f + 310.4f + 0.48f * 41.0f});
    expectNear(block->convertToWorldSpace({0.0f, 0.0f}),
               {centre.x - 0.48f * 41.0f, centre.y - 0.48f * 41.0f});

    // The second point lies below the block: conversion must not clip to the content rectangle.
    for (const Vec2 p : {Vec2{0.0f, 0.0f}, Vec2{17.0f, -3.5f}, Vec2{82.0f, 82.0f}}) {
        expectNear(block->convertToNodeSpace(block->convertToWorldSpace(p)), p);
    }
    expectNear(block->convertToNodeSpaceAR(centre), {0.0f, 0.0f});
}

TEST(NodeTransformTest, HitTestCoversTheContentRectangleInWorldSpace) {
    auto parent = box({100.0f, 100.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto button = box({50.0f, 50.0f}, {40.0f, 20.0f}, {0.5f, 0.5f});
    button->setScale(2.0f);
    parent->addChild(button);
    // World rectangle: centre (150, 150), 80 x 40.
    EXPECT_TRUE(button->hitTest({150.0f, 150.0f}));
    EXPECT_TRUE(button->hitTest({110.0f, 130.0f})); // corner, edges count
    EXPECT_TRUE(button->hitTest({189.0f, 169.0f}));
    // The left edge is at 150 - 40 = 110 and the top at 150 + 20 = 170, so both misses are one
    // unit outside.
    EXPECT_FALSE(button->hitTest({109.0f, 150.0f}));
    EXPECT_FALSE(button->hitTest({150.0f, 171.0f}));
}

} // namespace
} // namespace eng
