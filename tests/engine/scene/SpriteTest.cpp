/*
 * Checks what a sprite sends to be drawn: corner positions, texture coordinates, colour, and
 * whether it draws at all. Sprites are made from textures, frames or cached names, then visited
 * with a recording sink whose entries the tests read. The vertices run bottom-left, bottom-right,
 * top-right, top-left. Positions grow upwards while texture coordinates grow downwards from the
 * picture's top, so in an unrotated frame the bottom corners carry the larger vertical coordinate.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/SpriteFrame.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

using test::expectNear;
using test::makeTexture;
using test::RecordingSink;

class SpriteTest : public test::EngineTest {};

// Builds a frame by hand, without an atlas file. The rect is the region as stored in the sheet, so
// for a rotated frame its width and height are swapped against the upright picture; the original
// size is that of the upright picture before trimming.
std::shared_ptr<SpriteFrame> frame(std::shared_ptr<Texture> texture, Rect rect, bool rotated,
                                   Vec2 offset, Size original) {
    auto f = std::make_shared<SpriteFrame>();
    f->texture = std::move(texture);
    f->rect = rect;
    f->rotated = rotated;
    f->offset = offset;
    f->originalSize = original;
    return f;
}

// The single quad a sprite draws at the origin with anchor (0, 0).
RecordingSink::Draw drawAtOrigin(Sprite& sprite) {
    // This changes the caller's sprite for good. With anchor and position at zero, the recorded
    // positions can be read as coordinates within the untrimmed picture.
    sprite.setAnchorPoint({0.0f, 0.0f});
    sprite.setPosition(0.0f, 0.0f);
    RecordingSink sink;
    sprite.visit(sink, {}, 255);
    EXPECT_EQ(sink.draws.size(), 1u);
    // A function that returns a value cannot use ASSERT, so a sprite that drew nothing yields an
    // empty draw. Callers must check for four vertices before they index them.
    return sink.draws.empty() ? RecordingSink::Draw{} : sink.draws[0];
}

TEST_F(SpriteTest, PictureFileGivesItsSizeAndMiddleAnchor) {
    // Cached under its name first, so that the sprite can be created without a picture on disk.
    TextureCache::getInstance().addTexture("block.png", makeTexture(82, 82));
    auto sprite = Sprite::create("block.png");
    EXPECT_EQ(sprite->getContentSize(), Size(82.0f, 82.0f));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    ASSERT_NE(sprite->getTexture(), nullptr);

    sprite->setPosition(100.0f, 200.0f);
    RecordingSink sink;
    sprite->visit(sink, {}, 255);
    ASSERT_EQ(sink.draws.size(), 1u);
    const auto& quad = sink.draws[0].vertices;
    // Half of 82 is 41, so the middle anchor at (100, 200) puts the corners at (59, 159) and (141,
    // 241).
    expectNear(quad[0].position, {59.0f, 159.0f});
    expectNear(quad[2].position, {141.0f, 241.0f});
    expectNear(quad[0].texCoord, {0.0f, 1.0f}); // bottom-left of the picture
    expectNear(quad[2].texCoord, {1.0f, 0.0f});
}

TEST_F(SpriteTest, MissingPictureGivesAnEmptySpriteThatDrawsNothing) {
    auto sprite = Sprite::create("no-such-picture.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size());
    // A failed init reports false, yet the sprite must stay usable as a parent, which the child
    // below relies on.
    EXPECT_FALSE(sprite->initWithSpriteFrameName("no-such-frame.png"));
    auto child = Sprite::createWithTexture(makeTexture(4, 4));
    sprite->addChild(child); // children still draw
    RecordingSink sink;
    sprite->visit(sink, {}, 255);
    EXPECT_EQ(sink.draws.size(), 1u);
    // The texture shows that the single entry came from the child and not from the empty parent.
    EXPECT_EQ(sink.draws[0].texture, child->getTexture());
}

TEST_F(SpriteTest, TrimmedFrameIsPlacedByItsOffset) {
    // A 40 x 30 picture trimmed to 20 x 10 at (5, 6) in a 64 x 64 sheet, its centre 4 right
    // and 3 up of the picture's centre.
    auto sheet = makeTexture(64, 64);
    auto sprite = Sprite::createWithSpriteFrame(
        frame(sheet, {5.0f, 6.0f, 20.0f, 10.0f}, false, {4.0f, 3.0f}, {40.0f, 30.0f}));
    EXPECT_EQ(sprite->getContentSize(), Size(40.0f, 30.0f));
    const auto draw = drawAtOrigin(*sprite);
    ASSERT_EQ(draw.vertices.size(), 4u);
    // Centre (20 + 4, 15 + 3); half size (10, 5).
    expectNear(draw.vertices[0].position, {14.0f, 13.0f});
    expectNear(draw.vertices[2].position, {34.0f, 23.0f});
    // The region spans 5 to 5 + 20 = 25 across and 6 to 6 + 10 = 16 down; dividing by the sheet's
    // 64 gives the coordinates.
    expectNear(draw.vertices[0].texCoord, {5.0f / 64, 16.0f / 64});
    expectNear(draw.vertices[1].texCoord, {25.0f / 64, 16.0f / 64});
    expectNear(draw.vertices[2].texCoord, {25.0f / 64, 6.0f / 64});
    expectNear(draw.vertices[3].texCoord, {5.0f / 64, 6.0f / 64});
}

TEST_F(SpriteTest, RotatedFrameIsTurnedBack) {
    // A 20 x 10 picture stored turned clockwise: 10 wide, 20 high at (30, 2).
    auto sheet = makeTexture(64, 64);
    auto sprite = Sprite::createWithSpriteFrame(
        frame(sheet, {30.0f, 2.0f, 10.0f, 20.0f}, true, {0.0f, 0.0f}, {20.0f, 10.0f}));
    const auto draw = drawAtOrigin(*sprite);
    ASSERT_EQ(draw.vertices.size(), 4u);
    // The quad has the upright size of 20 x 10, not the stored 10 x 20; only the texture
    // coordinates below carry the turn.
    expectNear(draw.vertices[0].position, {0.0f, 0.0f});
    expectNear(draw.vertices[2].position, {20.0f, 10.0f});
    // The picture's top-left went to the region's top-right, its bottom-left to the top-left.
    expectNear(draw.vertices[3].texCoord, {40.0f / 64, 2.0f / 64});  // top-left
    expectNear(draw.vertices[0].texCoord, {30.0f / 64, 2.0f / 64});  // bottom-left
    expectNear(draw.vertices[1].texCoord, {30.0f / 64, 22.0f / 64}); // bottom-right
    expectNear(draw.vertices[2].texCoord, {40.0f / 64, 22.0f / 64}); // top-right
}

TEST_F(SpriteTest, SetSpriteFrameReinitialisesFromAnotherFrame) {
    auto sheet = makeTexture(128, 128);
    // Both frames go into the cache before the sprite asks for them by name. They share one sheet,
    // so the texture coordinates are what tells them apart.
    SpriteFrameCache::getInstance().addSpriteFrame(
        "s1.png", frame(sheet, {0.0f, 0.0f, 82.0f, 82.0f}, false, {}, {82.0f, 82.0f}));
    SpriteFrameCache::getInstance().addSpriteFrame(
        "small.png", frame(sheet, {90.0f, 0.0f, 20.0f, 30.0f}, false, {}, {20.0f, 30.0f}));
    auto sprite = Sprite::createWithSpriteFrameName("s1.png");
    EXPECT_EQ(sprite->getContentSize(), Size(82.0f, 82.0f));

    EXPECT_TRUE(sprite->setSpriteFrame("small.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(20.0f, 30.0f));
    auto draw = drawAtOrigin(*sprite);
    ASSERT_EQ(draw.vertices.size(), 4u);
    // The bottom-left corner takes the region's left edge, 90, and its lower edge, 0 + 30.
    expectNear(draw.vertices[0].texCoord, {90.0f / 128, 30.0f / 128});

    // An unknown frame empties the sprite but keeps its size.
    EXPECT_FALSE(sprite->setSpriteFrame("unknown.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(20.0f, 30.0f));
    RecordingSink sink;
    sprite->visit(sink, {}, 255);
    EXPECT_TRUE(sink.draws.empty());
}

TEST_F(SpriteTest, VerticesCarryColourAndDisplayedOpacity) {
    auto parent = Node::create();
    parent->setOpacity(128);
    auto sprite = Sprite::createWithTexture(makeTexture(8, 8));
    sprite->setOpacity(160);
    sprite->setColor({255, 0, 10});
    // The parent's opacity reaches the sprite only through this link, so the visit below has to
    // start at the parent.
    parent->addChild(sprite);
    RecordingSink sink;
    parent->visit(sink, {}, 255);
    ASSERT_EQ(sink.draws.size(), 1u);
    for (const Vertex& v : sink.draws[0].vertices) {
        EXPECT_EQ(v.color, Color4B(255, 0, 10, 80)); // 160 × 128 / 255
    }
    // With an opacity of 0 the sprite must send no quad at all, rather than a fully transparent
    // one.
    sprite->setOpacity(0);
    // The sink adds to its list on each visit, so the earlier quad has to go before the list can
    // be expected empty.
    sink.draws.clear();
    parent->visit(sink, {}, 255);
    EXPECT_TRUE(sink.draws.empty());
}

} // namespace
} // namespace eng
