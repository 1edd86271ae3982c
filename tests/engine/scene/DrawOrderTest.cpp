/*
 * Checks what Node::visit hands down a tree of nodes: the order in which they draw, whether they
 * draw at all, the opacity they receive and their world transform. The probe nodes record what
 * reaches them, so the results are read from the nodes or from a shared log. Each visit starts
 * from a default transform and an opacity given by the caller, standing for whatever lies above
 * the root.
 */
#include "engine/scene/Node.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

using test::LoggingNode;
using test::RecordingSink;

TEST(DrawOrderTest, ChildrenBelowZeroFirstThenTheNodeThenTheRest) {
    std::vector<std::string> log;
    auto root = makeRef<LoggingNode>("root", log);
    auto add = [&](Node& parent, const std::string& name, int z) {
        auto node = makeRef<LoggingNode>(name, log);
        parent.addChild(node, z);
        return node;
    };
    // Shares z 10 with top-b, so these two keep the order they were added in, although other
    // children come between them.
    add(*root, "top-a", 10);
    auto below = add(*root, "below", -5);
    add(*root, "zero", 0);
    add(*root, "top-b", 10);
    add(*below, "below-child", 1);
    // The rule applies at each level: the -1 child draws before its parent, the +1 child after it,
    // and all three come before root because `below` itself has z -5.
    add(*below, "below-under", -1);

    RecordingSink sink;
    root->visit(sink, {}, 255);
    EXPECT_EQ(log, (std::vector<std::string>{"below-under", "below", "below-child", "root", "zero",
                                             "top-a", "top-b"}));
}

TEST(DrawOrderTest, InvisibleNodesHideTheirSubtree) {
    std::vector<std::string> log;
    auto root = makeRef<LoggingNode>("root", log);
    auto hidden = makeRef<LoggingNode>("hidden", log);
    // This node stays visible itself, so its absence from the log comes from its hidden parent.
    hidden->addChild(makeRef<LoggingNode>("inside", log));
    root->addChild(hidden);
    root->addChild(makeRef<LoggingNode>("shown", log));
    hidden->setVisible(false);

    RecordingSink sink;
    root->visit(sink, {}, 255);
    EXPECT_EQ(log, (std::vector<std::string>{"root", "shown"}));
}

// Records the opacity it is drawn with.
class OpacityProbe : public Node {
public:
    void draw(DrawSink&, const AffineTransform&, std::uint8_t opacity) override {
        drawnWith = opacity;
    }
    // Outside the range of an opacity, so a node that was not drawn cannot be mistaken for one
    // drawn at 0.
    int drawnWith = -1;
};

TEST(DrawOrderTest, OpacityMultipliesDownTheTree) {
    auto root = makeRef<OpacityProbe>();
    auto middle = makeRef<OpacityProbe>();
    auto leaf = makeRef<OpacityProbe>();
    root->addChild(middle);
    middle->addChild(leaf);
    root->setOpacity(128);
    middle->setOpacity(128);
    // Full opacity passes on what comes from above: 64 × 255 / 255 is still 64.
    leaf->setOpacity(255);

    RecordingSink sink;
    root->visit(sink, {}, 255);
    EXPECT_EQ(root->drawnWith, 128);
    EXPECT_EQ(middle->drawnWith, 64); // 128 × 128 / 255, rounded
    EXPECT_EQ(leaf->drawnWith, 64);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);

    // A scene-wide fade from above reaches every node.
    root->visit(sink, {}, 0);
    EXPECT_EQ(leaf->drawnWith, 0);
}

TEST(DrawOrderTest, ANodeThatDoesNotCascadeStillPassesOnWhatItGets) {
    auto root = makeRef<OpacityProbe>();
    auto middle = makeRef<OpacityProbe>();
    auto leaf = makeRef<OpacityProbe>();
    root->addChild(middle);
    middle->addChild(leaf);
    root->setOpacity(128);
    // With cascading on, this 0 would make the leaf invisible. With it off, middle still draws
    // with 128 × 0 / 255 = 0, but the leaf receives root's 128 untouched.
    middle->setOpacity(0);
    middle->setCascadeOpacityEnabled(false);

    RecordingSink sink;
    root->visit(sink, {}, 255);
    EXPECT_EQ(middle->drawnWith, 0);
    EXPECT_EQ(leaf->drawnWith, 128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
}

TEST(DrawOrderTest, DrawGetsTheWorldTransform) {
    struct TransformProbe : Node {
        void draw(DrawSink&, const AffineTransform& t, std::uint8_t) override {
            corner = t.apply({0.0f, 0.0f});
        }
        Vec2 corner;
    };
    auto root = Node::create();
    root->setPosition(10.0f, 20.0f);
    auto probe = makeRef<TransformProbe>();
    probe->setContentSize({10.0f, 10.0f});
    probe->setAnchorPoint({0.5f, 0.5f});
    probe->setPosition(100.0f, 100.0f);
    probe->setScale(3.0f);
    root->addChild(probe);

    RecordingSink sink;
    root->visit(sink, {}, 255);
    // Scaled by 3, the anchor in the middle of a 10 x 10 node lies 15 from its corner, so the
    // corner is at 100 - 15 = 85 on both axes. Root's position then adds 10 and 20, giving 95 and
    // 105.
    test::expectNear(probe->corner, {95.0f, 105.0f});
}

} // namespace
} // namespace eng
