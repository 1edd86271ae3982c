/*
 * Checks the size a coloured layer takes by default and how its fill colour combines with node
 * opacity. The fill's alpha affects the fill alone, while the node's opacity also reaches the
 * children.
 */
#include "engine/scene/LayerColor.h"

#include "engine/scene/SceneTestSupport.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

using test::expectNear;
using test::RecordingSink;

class LayerColorTest : public test::EngineTest {};

TEST_F(LayerColorTest, FillsTheVisibleAreaByDefault) {
    director().getView()->setFrameSize({1080.0f, 2160.0f});
    // FitWidth scales by 1080 / 720 = 1.5, so the frame's height of 2160 shows 1440 design units,
    // more than the 1280 asked for. The view is set up before the layer is created, because create
    // takes its size from it.
    director().getView()->setDesignResolutionSize(720.0f, 1280.0f, ResolutionPolicy::FitWidth);
    auto layer = LayerColor::create({39, 39, 41, 255});
    EXPECT_EQ(layer->getContentSize(), Size(720.0f, 1440.0f));
    RecordingSink sink;
    layer->visit(sink, {}, 255);
    ASSERT_EQ(sink.draws.size(), 1u);
    const auto& d = sink.draws[0];
    EXPECT_EQ(d.texture, nullptr);
    expectNear(d.vertices[0].position, {0.0f, 0.0f});
    expectNear(d.vertices[2].position, {720.0f, 1440.0f});
    EXPECT_EQ(d.vertices[1].color, Color4B(39, 39, 41, 255));
}

TEST_F(LayerColorTest, FillAlphaIsTheFillsOwn) {
    auto layer = LayerColor::create({0, 0, 0, 0}, 100.0f, 50.0f);
    auto child = Sprite::createWithTexture(test::makeTexture(4, 4));
    layer->addChild(child);
    RecordingSink sink;
    layer->visit(sink, {}, 255);
    ASSERT_EQ(sink.draws.size(), 1u); // only the child: a clear fill is not drawn
    EXPECT_EQ(sink.draws[0].vertices[0].color.a, 255);

    layer->setFillColor({255, 0, 0, 128});
    layer->setOpacity(128);
    // Without this the draw recorded by the first visit would be counted again.
    sink.draws.clear();
    layer->visit(sink, {}, 255);
    ASSERT_EQ(sink.draws.size(), 2u);
    // The fill's 128 is multiplied by the node's 128: 128 × 128 / 255 gives 64. The child has no
    // part in the fill's alpha and gets 128.
    EXPECT_EQ(sink.draws[0].vertices[0].color, Color4B(255, 0, 0, 64));
    EXPECT_EQ(sink.draws[1].vertices[0].color.a, 128); // node opacity cascades
}

} // namespace
} // namespace eng
