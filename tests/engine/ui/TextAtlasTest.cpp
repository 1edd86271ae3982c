/*
 * Checks a label that cuts its glyphs from a picture of equal cells, through its reported size and
 * through what it draws. The fixture registers the digit picture before each test; the tests then
 * change the text or the map and count glyphs in a recorded frame.
 */
#include "engine/ui/TextAtlas.h"

#include "engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace eng::test {
namespace {

class TextAtlasTest : public UiTest {
protected:
    // Ten digit glyphs of 20 x 30 in one row, starting at '0'.
    void SetUp() override {
        UiTest::SetUp();
        registerFrame("digits.png", 200, 30);
    }

    // Works whether the glyphs are batched or not: one draw with 30 indices counts as 5 glyphs,
    // and five draws without indices count as 5 too.
    static std::size_t glyphsDrawn(const RecordingSink& sink) {
        std::size_t glyphs = 0;
        for (const auto& draw : sink.draws) {
            // Two triangles per glyph when drawn as triangles, one quad otherwise.
            glyphs += draw.indices.empty() ? 1 : draw.indices.size() / 6;
        }
        return glyphs;
    }
};

TEST_F(TextAtlasTest, ShowsItsTextAndTakesItsSize) {
    auto label = TextAtlas::create("0", "digits.png", 20, 30, '0');
    label->setPosition(360, 640);
    scene->addChild(label);
    EXPECT_EQ(label->getString(), "0");
    EXPECT_EQ(label->getContentSize(), Size(20, 30));

    label->setString("12345");
    EXPECT_EQ(label->getString(), "12345");
    EXPECT_EQ(label->getContentSize(), Size(100, 30));
    // Anchored at its middle: the longer text grows both ways.
    expectNear(label->convertToWorldSpace({0, 0}), {310, 625});

    RecordingSink sink;
    director().drawScene(sink);
    EXPECT_EQ(glyphsDrawn(sink), 5u);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& draw : sink.draws) {
        for (const Vertex& v : draw.vertices) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
        }
    }
    // Five glyphs of 20 are 100 wide, so centred on x 360 they reach from 310 to 410.
    EXPECT_NEAR(minX, 310, 1e-3);
    EXPECT_NEAR(maxX, 410, 1e-3);
}

TEST_F(TextAtlasTest, SetPropertyReplacesMapAndGlyphs) {
    registerFrame("big.png", 400, 60);
    auto label = TextAtlas::create();
    // Two glyphs of 40 give the width 80.
    EXPECT_TRUE(label->setProperty("77", "big.png", 40, 60, '0'));
    EXPECT_EQ(label->getContentSize(), Size(80, 60));
    // No frame is registered under this name, so the call fails. Text and size survive, but the
    // old map is not kept: the frame drawn below holds no glyphs.
    EXPECT_FALSE(label->setProperty("77", "no_map.png", 40, 60, '0'));
    EXPECT_EQ(label->getString(), "77");
    EXPECT_EQ(label->getContentSize(), Size(80, 60)) << "keeps its size without a map";

    scene->addChild(label);
    RecordingSink sink;
    director().drawScene(sink);
    EXPECT_EQ(glyphsDrawn(sink), 0u);
}

} // namespace
} // namespace eng::test
