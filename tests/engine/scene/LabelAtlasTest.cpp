/*
 * Checks a label that builds its text from a picture of equally sized glyphs in a grid. A
 * character's distance from the start character picks the glyph, counted along the rows from the
 * top-left. The tests compare content size, quad positions and texture coordinates, taken from
 * what the label sends to a RecordingSink. The map can be a texture stored under a name or a frame
 * stored in the SpriteFrameCache.
 */
#include "engine/scene/LabelAtlas.h"

#include "engine/render/SpriteFrame.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

using test::expectNear;
using test::makeTexture;
using test::RecordingSink;

class LabelAtlasTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Digits of 28 x 34 in rows of four: "0123" / "4567" / "89".
        TextureCache::getInstance().addTexture("digits.png", makeTexture(112, 102));
    }

    static RecordingSink::Draw draw(LabelAtlas& label) {
        // With the anchor at the corner and a default transform, vertex positions are the label's
        // own coordinates, starting at 0.
        label.setAnchorPoint({0.0f, 0.0f});
        RecordingSink sink;
        label.visit(sink, {}, 255);
        // A label that draws nothing gives an empty Draw, so callers can check for no vertices
        // without indexing an empty list.
        return sink.draws.empty() ? RecordingSink::Draw{} : sink.draws[0];
    }
};

TEST_F(LabelAtlasTest, ContentSizeIsGlyphsTimesWidthByHeight) {
    auto label = LabelAtlas::create("1230", "digits.png", 28, 34, '0');
    EXPECT_EQ(label->getContentSize(), Size(4 * 28.0f, 34.0f));
    label->setString("9");
    EXPECT_EQ(label->getString(), "9");
    EXPECT_EQ(label->getContentSize(), Size(28.0f, 34.0f));
    label->setString("");
    // Empty text takes no width but keeps the height of one line.
    EXPECT_EQ(label->getContentSize(), Size(0.0f, 34.0f));
}

TEST_F(LabelAtlasTest, EachCharacterTakesItsGlyphFromTheMap) {
    auto label = LabelAtlas::create("05", "digits.png", 28, 34, '0');
    const auto d = draw(*label);
    // Each glyph is a quad of four vertices and six indices, so two glyphs give 8 and 12. Within a
    // quad, vertex 0 is bottom-left, 1 bottom-right, 2 top-right and 3 top-left; the second glyph
    // starts at vertex 4.
    ASSERT_EQ(d.vertices.size(), 8u);
    ASSERT_EQ(d.indices.size(), 12u);
    // '0': first glyph, top-left of the map.
    expectNear(d.vertices[3].texCoord, {0.0f, 0.0f});
    expectNear(d.vertices[1].texCoord, {28.0f / 112, 34.0f / 102});
    // '5': glyph 5 is row 1, column 1.
    expectNear(d.vertices[7].texCoord, {28.0f / 112, 34.0f / 102});
    // Column 1 covers 28 to 56 and row 1 covers 34 to 68 in the map; vertex 5 is the bottom-right
    // corner.
    expectNear(d.vertices[5].texCoord, {56.0f / 112, 68.0f / 102});
    // Laid out left to right.
    expectNear(d.vertices[4].position, {28.0f, 0.0f});
    expectNear(d.vertices[6].position, {56.0f, 34.0f});
}

TEST_F(LabelAtlasTest, CharactersOutsideTheMapLeaveABlank) {
    auto label = LabelAtlas::create("1-9", "digits.png", 28, 34, '0');
    EXPECT_EQ(label->getContentSize(), Size(3 * 28.0f, 34.0f));
    const auto d = draw(*label);
    ASSERT_EQ(d.vertices.size(), 8u); // '-' comes before '0'
    // The blank produces no quad but keeps its place: '9' is the second quad, yet stands in the
    // third cell, at 2 × 28 = 56.
    expectNear(d.vertices[4].position, {56.0f, 0.0f});
    label->setString("<"); // glyph 12: past the 4 x 3 grid
    EXPECT_TRUE(draw(*label).vertices.empty());
}

TEST_F(LabelAtlasTest, MissingMapKeepsTheSizeAndDrawsNothing) {
    auto label = LabelAtlas::create("42", "missing.png", 28, 34, '0');
    // The size comes from the text and the glyph size given to create, 2 × 28 by 34, so layout
    // does not depend on the picture.
    EXPECT_EQ(label->getContentSize(), Size(56.0f, 34.0f));
    EXPECT_TRUE(draw(*label).vertices.empty());
}

TEST_F(LabelAtlasTest, MapMayBeASheetFrame) {
    auto sheet = makeTexture(256, 256);
    auto f = std::make_shared<SpriteFrame>();
    f->texture = sheet;
    f->rect = {100.0f, 50.0f, 56.0f, 34.0f}; // two glyphs "01"
    f->originalSize = {56.0f, 34.0f};
    SpriteFrameCache::getInstance().addSpriteFrame("tiny_digits.png", f);
    auto label = LabelAtlas::create("1", "tiny_digits.png", 28, 34, '0');
    const auto d = draw(*label);
    ASSERT_EQ(d.vertices.size(), 4u);
    // Glyph 1 starts 28 into the frame, which itself starts at 100, so its left edge is at 128 of
    // the sheet's 256; its top is the frame's top, 50.
    expectNear(d.vertices[3].texCoord, {128.0f / 256, 50.0f / 256});
}

} // namespace
} // namespace eng
