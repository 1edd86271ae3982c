/*
 * Tests how time and control pass through composed actions. The first tests call step directly on
 * a started action and check the unused time it returns, which is what lets a sequence begin its
 * next step within the same frame. The later ones run sequences on scene nodes under a frame
 * clock, and look at callbacks that remove the node, stop its actions or start new ones while the
 * actions are being stepped.
 */
#include "engine/actions/Actions.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

using test::DeathWatchNode;
using test::expectNear;

TEST(SequenceStepTest, StepReturnsTheTimeLeftOver) {
    auto node = Node::create();
    auto move = MoveTo::create(0.1f, {10.0f, 0.0f});
    // No scene or clock drives this action, so it must be given its target by hand before step is
    // called.
    move->startWithTarget(node.get());
    EXPECT_FLOAT_EQ(move->step(0.04f), 0.0f);
    EXPECT_FALSE(move->isDone());
    // 0.06 s of the move was still to go, so 0.25 − 0.06 = 0.19 comes back.
    EXPECT_NEAR(move->step(0.25f), 0.19f, 1e-6f);
    EXPECT_TRUE(move->isDone());
    EXPECT_FLOAT_EQ(move->step(0.5f), 0.5f); // a finished action uses nothing

    auto call = CallFunc::create([] {});
    call->startWithTarget(node.get());
    // A callback takes no time and hands back the whole delta.
    EXPECT_FLOAT_EQ(call->step(0.016f), 0.016f);
}

TEST(SequenceStepTest, SequencePassesLeftoverTimeToTheNextStep) {
    auto node = Node::create();
    // One big step of 0.25 s: 0.1 for the first move, 0.15 of 0.2 into the second.
    auto seq = Sequence::create(
        {MoveTo::create(0.1f, {10.0f, 0.0f}), MoveBy::create(0.2f, {0.0f, 20.0f})});
    EXPECT_FLOAT_EQ(seq->getDuration(), 0.3f);
    seq->startWithTarget(node.get());
    EXPECT_FLOAT_EQ(seq->step(0.25f), 0.0f);
    // The second move is 0.15 / 0.2 = three quarters done, so y is 15. It has 0.05 s left, so the
    // next step of 0.1 returns 0.05.
    expectNear(node->getPosition(), {10.0f, 15.0f}, 1e-4f);
    EXPECT_NEAR(seq->step(0.1f), 0.05f, 1e-6f);
    EXPECT_TRUE(seq->isDone());
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 20.0f));
}

TEST(SequenceStepTest, SpawnLeavesWhatItsLongestActionLeft) {
    auto node = Node::create();
    auto spawn = Spawn::create({MoveTo::create(0.1f, {1.0f, 0.0f}), FadeOut::create(0.3f)});
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.3f);
    spawn->startWithTarget(node.get());
    // The move had 0.1 s to spare, but the fade used all 0.2 s, so nothing is left over. In the
    // next step the fade needs only 0.1 of 0.15 s, which leaves 0.05.
    EXPECT_FLOAT_EQ(spawn->step(0.2f), 0.0f);
    EXPECT_EQ(node->getPosition(), Vec2(1.0f, 0.0f));
    EXPECT_NEAR(spawn->step(0.15f), 0.05f, 1e-6f);
    EXPECT_TRUE(spawn->isDone());
    EXPECT_EQ(node->getOpacity(), 0);
}

class SequenceTest : public test::EngineTest {};

// Rounding every step up to whole frames would take 6 + 4 + 3 + 12 = 25 frames, so frame 24 shows
// that leftovers are carried over.
TEST_F(SequenceTest, ManyShortStepsLoseNoFrame) {
    // 0.1 + 0.06 + 0.04 + 0.2 = 0.4 s: over on frame 24 even though no step is a whole number
    // of frames long.
    auto node = Node::create();
    scene->addChild(node);
    int calledOn = -1;
    int frame = 0;
    node->runAction(Sequence::create({DelayTime::create(0.1f), MoveBy::create(0.06f, {1.0f, 0.0f}),
                                      DelayTime::create(0.04f), ScaleTo::create(0.2f, 2.0f),
                                      CallFunc::create([&] { calledOn = frame; })}));
    // The callback captures this counter by reference, so it is set before each frame is run.
    for (frame = 1; frame <= 30; ++frame) {
        advanceFrames(1);
    }
    EXPECT_EQ(calledOn, 24);
    EXPECT_EQ(node->getScale(), 2.0f);
}

TEST_F(SequenceTest, CallbackOrderFollowsTheSequence) {
    auto node = Node::create();
    scene->addChild(node);
    std::vector<std::string> calls;
    node->runAction(Sequence::create({CallFunc::create([&] { calls.push_back("a"); }),
                                      CallFunc::create([&] { calls.push_back("b"); }),
                                      DelayTime::create(1.0f / 60.0f),
                                      CallFunc::create([&] { calls.push_back("c"); })}));
    // One frame is enough for all three: the first two callbacks use no time, the delay uses
    // exactly this frame, and the last one follows at once.
    advanceFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SequenceTest, CallbackRemovingItsNodeIsSafe) {
    bool destroyed = false;
    bool afterRemoval = false;
    {
        auto node = makeRef<DeathWatchNode>(destroyed);
        scene->addChild(node);
        // The callback captures a raw pointer, because a counted reference held by the node's own
        // action would keep the node alive and it would never be destroyed.
        Node* raw = node.get();
        // The node's only owner is the scene; the callback takes it away mid-sequence.
        node->runAction(Sequence::create({MoveBy::create(0.1f, {0.0f, 10.0f}),
                                          CallFunc::create([raw] { raw->removeFromParent(); }),
                                          CallFunc::create([&] { afterRemoval = true; })}));
        node->runAction(MoveBy::create(1.0f, {1.0f, 0.0f}));
    }
    // The move ends on frame 6 and the removal follows in that same frame. The second, 1 s action
    // is still unfinished then, and must not be stepped on the destroyed node in this frame or the
    // next five.
    advanceFrames(6);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(afterRemoval); // the sequence finished its own step on the removed node
    advanceFrames(5);
}

TEST_F(SequenceTest, ANodeRemovedByOneActionStopsItsOthersThatFrame) {
    auto node = Node::create();
    scene->addChild(node);
    Node* raw = node.get();
    // The local reference keeps the node alive, so its state can be read afterwards. The callback
    // has finished and gone; the move remains listed, frozen before its first step.
    node->runAction(CallFunc::create([raw] { raw->removeFromParent(); }));
    node->runAction(MoveBy::create(0.5f, {30.0f, 0.0f}));
    advanceFrames(1);
    EXPECT_EQ(node->getPosition(), Vec2(0.0f, 0.0f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(SequenceTest, CallbackStoppingAllActionsEndsTheSequenceThere) {
    auto node = Node::create();
    scene->addChild(node);
    bool reached = false;
    Node* raw = node.get();
    // Unlike removing the node, stopping its actions also ends the sequence that is running the
    // callback, so the next callback isn't reached. The move added after it is stopped before it
    // gets any time.
    node->runAction(Sequence::create({CallFunc::create([raw] { raw->stopAllActions(); }),
                                      CallFunc::create([&] { reached = true; })}));
    auto other = node->runAction(MoveBy::create(0.5f, {5.0f, 0.0f}));
    (void)other;
    advanceFrames(5);
    EXPECT_FALSE(reached);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2(0.0f, 0.0f));
}

TEST_F(SequenceTest, RemoveSelfEndsAnEffect) {
    // The floating score effect: up, then down while fading, then gone.
    bool destroyed = false;
    {
        auto effect = makeRef<DeathWatchNode>(destroyed);
        effect->setPosition(100.0f, 100.0f);
        scene->addChild(effect, 350);
        // Going up takes 30 frames, to 100 + 205 = 305, and the way down with the fade 36. The
        // scene owns the effect once this block ends, so RemoveSelf on frame 66 also destroys it.
        effect->runAction(Sequence::create(
            {EaseExponentialOut::create(MoveBy::create(0.5f, {0.0f, 205.0f})),
             Spawn::create({EaseSineIn::create(MoveBy::create(0.6f, {0.0f, -205.0f})),
                            FadeOut::create(0.6f)}),
             RemoveSelf::create()}));
    }
    advanceFrames(30);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    expectNear(scene->getChildren()[0]->getPosition(), {100.0f, 305.0f}, 1e-3f);
    advanceFrames(35);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    advanceFrames(1); // 0.5 + 0.6 s = frame 66
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_TRUE(destroyed);
}

TEST_F(SequenceTest, ActionRunFromACallbackStartsOnTheNextFrame) {
    auto node = Node::create();
    scene->addChild(node);
    Node* raw = node.get();
    // The new action must not get time from the frame that created it. After frame 1 the node is
    // still at 0, and the two-frame move ends on frame 3.
    node->runAction(CallFunc::create([raw] {
        raw->runAction(MoveBy::create(2.0f / 60.0f, {2.0f, 0.0f}));
    }));
    advanceFrames(1);
    EXPECT_EQ(node->getPosition(), Vec2(0.0f, 0.0f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    advanceFrames(2);
    EXPECT_EQ(node->getPosition(), Vec2(2.0f, 0.0f));
}

} // namespace
} // namespace eng
