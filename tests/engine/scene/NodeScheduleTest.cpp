/*
 * Checks when a node's timed callbacks and its per-frame update run, and that both follow the node
 * on and off the stage. Tests add nodes to the fixture's running scene and move time on with
 * advanceFrames, each frame lasting 1/60 of a second, so a delay in seconds becomes an exact
 * number of frames. Several cases remove or destroy nodes from inside their own callbacks, where
 * the engine is still in the middle of a frame.
 */
#include "engine/scene/Node.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

using test::DeathWatchNode;

class NodeScheduleTest : public test::EngineTest {};

class Counter : public Node {
public:
    void update(float dt) override {
        ++updates;
        lastDt = dt;
        if (whenUpdating) {
            // Called last, after the counters are set, because the hook may take this node off the
            // stage.
            whenUpdating();
        }
    }
    int updates = 0;
    float lastDt = 0.0f;
    std::function<void()> whenUpdating;
};

TEST_F(NodeScheduleTest, ScheduledCallbackFiresOnItsFrame) {
    auto node = Node::create();
    scene->addChild(node);
    int firedOn = -1;
    int frame = 0;
    node->scheduleOnce([&](float) { firedOn = frame; }, 0.4f, "gameover");
    EXPECT_TRUE(node->isScheduled("gameover"));
    // The callback reads `frame` by reference, so it notes the number of the frame in progress.
    // 0.4 seconds at 60 frames a second is 24 frames.
    for (frame = 1; frame <= 30; ++frame) {
        advanceFrames(1);
    }
    EXPECT_EQ(firedOn, 24);
    EXPECT_FALSE(node->isScheduled("gameover"));
}

TEST_F(NodeScheduleTest, ARemovedNodesCallbacksNeverFire) {
    int fired = 0;
    bool destroyed = false;
    {
        auto node = makeRef<DeathWatchNode>(destroyed);
        scene->addChild(node);
        node->scheduleOnce([&](float) { ++fired; }, 0.1f, "a");
        node->scheduleUpdate();
        advanceFrames(1);
        // The scene lets go here and the local reference ends with the block. The node is
        // destroyed only if its pending callback and its update hold no reference to it.
        node->removeFromParent();
    }
    EXPECT_TRUE(destroyed);
    // Well past the 6 frames of the 0.1 second delay.
    advanceFrames(20);
    EXPECT_EQ(fired, 0);
}

TEST_F(NodeScheduleTest, OffStageTimeDoesNotCountAndReaddingResumes) {
    auto node = Node::create();
    scene->addChild(node);
    bool fired = false;
    node->scheduleOnce([&](float) { fired = true; }, 0.5f, "a"); // 30 frames
    advanceFrames(20);
    node->removeFromParent();
    // Longer than the whole delay, so the callback would be due if time off stage counted.
    advanceFrames(100);
    EXPECT_FALSE(fired);
    scene->addChild(node);
    // 20 frames before removal and 9 now make 29, one short of the 30 needed.
    advanceFrames(9);
    EXPECT_FALSE(fired);
    advanceFrames(1);
    EXPECT_TRUE(fired);
}

TEST_F(NodeScheduleTest, CallbacksScheduledBeforeEnteringStartOnStage) {
    auto node = Node::create();
    bool fired = false;
    // With no delay this is due on the first frame that counts, so the three frames off stage show
    // that waiting, not the delay, holds it back.
    node->scheduleOnce([&](float) { fired = true; }, 0.0f, "a");
    advanceFrames(3);
    EXPECT_FALSE(fired);
    scene->addChild(node);
    advanceFrames(1);
    EXPECT_TRUE(fired);
}

TEST_F(NodeScheduleTest, UnscheduledCallbackDoesNotFire) {
    auto node = Node::create();
    scene->addChild(node);
    bool fired = false;
    node->scheduleOnce([&](float) { fired = true; }, 0.1f, "a");
    // Removes one callback by its key; the second, under another key, is left for
    // unscheduleAllCallbacks.
    node->unschedule("a");
    node->scheduleOnce([&](float) { fired = true; }, 0.1f, "b");
    node->unscheduleAllCallbacks();
    advanceFrames(20);
    EXPECT_FALSE(fired);
}

TEST_F(NodeScheduleTest, UpdateRunsEveryFrameWhileRunning) {
    auto node = makeRef<Counter>();
    node->scheduleUpdate();
    advanceFrames(2);
    EXPECT_EQ(node->updates, 0); // not on stage yet
    scene->addChild(node);
    advanceFrames(5);
    EXPECT_EQ(node->updates, 5);
    EXPECT_FLOAT_EQ(node->lastDt, 1.0f / 60.0f);
    node->unscheduleUpdate();
    advanceFrames(5);
    EXPECT_EQ(node->updates, 5);
    node->scheduleUpdate();
    advanceFrames(1);
    EXPECT_EQ(node->updates, 6);
}

TEST_F(NodeScheduleTest, NodeRemovingItselfInUpdateIsSafe) {
    bool destroyed = false;
    std::vector<std::string> order;
    {
        auto first = makeRef<Counter>();
        auto second = makeRef<Counter>();
        // The hook keeps a plain pointer because a counted reference to its own node would keep
        // that node alive for good.
        Counter* raw = first.get();
        first->whenUpdating = [&, raw] {
            order.push_back("first");
            raw->removeFromParent();
            // The next node in the frame is gone too before its turn.
            scene->removeChildByTag(2);
        };
        second->whenUpdating = [&] { order.push_back("second"); };
        first->scheduleUpdate();
        second->scheduleUpdate();
        // Destroyed together with `first`, so the flag tells whether that node was freed after
        // removing itself.
        first->addChild(makeRef<DeathWatchNode>(destroyed));
        scene->addChild(first);
        scene->addChild(second, 0, 2);
    }
    // The scene now holds the last references, so the first update drops its own node's owner
    // while it is still running. The remaining frames show that nothing is called afterwards.
    advanceFrames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(destroyed);
}

TEST_F(NodeScheduleTest, ANodeRemovedByACallbackFiresNothingMoreThatFrame) {
    auto node = Node::create();
    scene->addChild(node);
    std::vector<std::string> fired;
    Node* raw = node.get();
    node->scheduleOnce(
        [&, raw](float) {
            fired.push_back("a");
            raw->removeFromParent();
        },
        0.0f, "a");
    // Due on the same frame as "a", so it must be dropped although its time has come.
    node->scheduleOnce([&](float) { fired.push_back("b"); }, 0.0f, "b");
    // Leaves the scene as the owner, so the removal inside "a" is what ends the node.
    node.reset();
    advanceFrames(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
}

} // namespace
} // namespace eng
