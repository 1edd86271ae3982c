/*
 * Tests that a relative move adds only its own share each frame and leaves other changes to the
 * position alone. The cases run two moves together, two shakes out of step, a move mixed with an
 * outside setPosition, and one shake alone.
 */
#include "engine/actions/Actions.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

class MoveByTest : public test::EngineTest {
protected:
    // The scene holds a reference too, so the node stays on stage even if the caller drops the
    // returned one.
    RefPtr<Node> nodeAt(Vec2 position) {
        auto node = Node::create();
        node->setPosition(position);
        scene->addChild(node);
        return node;
    }

    // The bomb screen's shake: ten jolts of 0.04 s that add up to nothing.
    static RefPtr<Action> shake() {
        // Each half swings x through −8, 8, −8, 8 and back to 0, and y likewise through −1, 1, −1,
        // 1 and 0. The ten steps last 0.4 s, or 24 frames.
        const Vec2 moves[10] = {{-8, -1}, {16, 2}, {-16, -2}, {16, 2}, {-8, -1},
                                {-8, -1}, {16, 2}, {-16, -2}, {16, 2}, {-8, -1}};
        std::vector<RefPtr<Action>> steps;
        for (const Vec2& move : moves) {
            steps.push_back(MoveBy::create(0.04f, move));
        }
        return Sequence::create(std::move(steps));
    }
};

// If each move set a position computed from its own start, the one stepped last would wipe out the
// other's progress.
TEST_F(MoveByTest, TwoAtOnceMoveTheNodeByTheirSum) {
    auto node = nodeAt({100.0f, 200.0f});
    node->runAction(MoveBy::create(0.5f, {60.0f, 0.0f}));
    node->runAction(MoveBy::create(0.25f, {0.0f, -40.0f}));
    advanceFrames(15);
    // Halfway through the first, the second is done.
    EXPECT_NEAR(node->getPositionX(), 130.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 160.0f, 1e-3);
    advanceFrames(15);
    EXPECT_NEAR(node->getPositionX(), 160.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 160.0f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(MoveByTest, TwoShakesAtOnceEndWhereTheyBegan) {
    const Vec2 start{360.0f, 640.0f};
    auto node = nodeAt(start);
    node->runAction(shake());
    advanceFrames(1);
    node->runAction(shake()); // a frame late, so their jolts overlap out of step
    // The second shake ends on frame 25 of the run, so 40 more frames are ample for both.
    advanceFrames(40);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(node->getPositionX(), start.x, 1e-3);
    EXPECT_NEAR(node->getPositionY(), start.y, 1e-3);
}

TEST_F(MoveByTest, AMoveByAnyoneElseMeanwhileIsKept) {
    auto node = nodeAt({0.0f, 0.0f});
    node->runAction(MoveBy::create(0.5f, {100.0f, 0.0f}));
    advanceFrames(15);
    // The outside change of 30 in y must survive the remaining 15 frames, while x still covers its
    // whole 100.
    node->setPosition(node->getPosition() + Vec2(0.0f, 30.0f)); // someone else moves it
    advanceFrames(15);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 30.0f, 1e-3);
}

TEST_F(MoveByTest, AloneItEndsExactlyOnItsOffset) {
    auto node = nodeAt({100.0f, 200.0f});
    node->runAction(shake());
    advanceFrames(24);
    // Exact equality, unlike the overlapping cases: without interference, rounding in the ten
    // steps must leave no drift.
    EXPECT_EQ(node->getPosition(), Vec2(100.0f, 200.0f));
}

} // namespace
} // namespace eng
