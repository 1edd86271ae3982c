/*
 * Draws a Layout for one frame into a RecordingSink and checks the recorded draws, because the
 * panel's own background shows up there and not among its children. The first test relies on the
 * order of sink.draws, which is the drawing order from back to front; the second expects that list
 * to stay empty.
 */
#include "engine/ui/Layout.h"

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace eng::test {
namespace {

using LayoutTest = UiTest;

TEST_F(LayoutTest, DrawsItsColourThenItsPictureUnderItsChildren) {
    const auto panel = registerFrame("panel.png", 10, 10);
    const auto icon = registerFrame("icon.png", 4, 4);
    auto layout = Layout::create();
    layout->setContentSize({300, 200});
    layout->setPosition(100, 50);
    layout->setBackgroundColor({10, 20, 30}, 128);
    EXPECT_TRUE(layout->setBackgroundImage("panel.png"));
    auto child = Widget::create();
    layout->addChild(child);
    // The sprite hangs two levels down and the plain widget between adds no draw, so three draws
    // in all are expected.
    child->addChild(Sprite::createWithSpriteFrameName("icon.png"));
    scene->addChild(layout);
    layout->setOpacity(128);

    RecordingSink sink;
    director().drawScene(sink);
    ASSERT_EQ(sink.draws.size(), 3u);
    EXPECT_EQ(sink.draws[0].texture, nullptr);
    // Both alphas are 128: 128 × 128 / 255 is about 64, and the colour channels stay unscaled.
    EXPECT_EQ(sink.draws[0].vertices[0].color, Color4B(10, 20, 30, 64)) << "fill × layout opacity";
    expectNear(sink.draws[0].vertices[0].position, {100, 50});
    // Vertex 2 lies diagonally opposite vertex 0: 100 + 300 = 400 and 50 + 200 = 250.
    expectNear(sink.draws[0].vertices[2].position, {400, 250});
    // The picture is stretched over the whole panel.
    EXPECT_EQ(sink.draws[1].texture, panel->texture.get());
    expectNear(sink.draws[1].vertices[0].position, {100, 50});
    expectNear(sink.draws[1].vertices[2].position, {400, 250});
    EXPECT_EQ(sink.draws[2].texture, icon->texture.get());

    EXPECT_EQ(layout->getChildrenCount(), 1u) << "the background is no child";
}

TEST_F(LayoutTest, WithoutBackgroundDrawsNothingOfItsOwn) {
    auto layout = Layout::create();
    layout->setContentSize({300, 200});
    layout->setBackgroundColor({1, 2, 3});
    layout->clearBackgroundColor();
    EXPECT_FALSE(layout->setBackgroundImage("missing.png"));
    scene->addChild(layout);
    RecordingSink sink;
    director().drawScene(sink);
    EXPECT_TRUE(sink.draws.empty());
    EXPECT_FALSE(layout->isTouchEnabled()) << "a panel lets touches through";
}

} // namespace
} // namespace eng::test
