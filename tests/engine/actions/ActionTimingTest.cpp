/*
 * Runs each kind of action on a real node, frame by frame at 60 fps, and checks when it ends and
 * what it leaves behind. A table of cases feeds one parameterised test, which puts a node in a
 * known start state, runs the action and counts frames until the node has none running. The single
 * tests after it cover what a table can't show: progress midway, stopping, running again, changing
 * nodes, and life on and off the stage.
 */
#include "engine/actions/Actions.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace eng {
namespace {

using test::expectNear;

// The node every case starts from.
struct StartState {
    // These values differ from a new node's and from the targets in most cases, so an action that
    // did nothing would be noticed. An opacity of 100, for example, leaves room for both FadeIn
    // and FadeOut to change it.
    static constexpr Vec2 kPosition{100.0f, 200.0f};
    static constexpr float kScale = 0.48f;
    static constexpr std::uint8_t kOpacity = 100;
    static constexpr float kRotation = 10.0f;
};

struct TimingCase {
    std::string name;
    // A factory rather than an action, since the table is built during static initialisation and
    // the action should be made only inside the running test.
    std::function<RefPtr<Action>()> make;
    // The duration times 60, rounded up to a whole frame: 0.06 s is 3.6 frames and ends on frame
    // 4. An action without duration still needs one frame.
    int frames; // frame on which the action is over, at 60 fps
    std::function<void(const Node&)> checkEnd;
};

class ActionTimingTest : public test::EngineTest,
                         public ::testing::WithParamInterface<TimingCase> {};

// The start values are set before runAction, because relative actions build on the state they find
// when they start.
TEST_P(ActionTimingTest, EndsOnItsFrameWithItsEndValues) {
    const TimingCase& c = GetParam();
    auto node = Node::create();
    node->setPosition(StartState::kPosition);
    node->setScale(StartState::kScale);
    node->setOpacity(StartState::kOpacity);
    node->setRotation(StartState::kRotation);
    scene->addChild(node);

    node->runAction(c.make());
    // Even a zero-length action is still listed here; it takes effect with the next frame, not
    // inside runAction.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    const int frames = framesUntil([&] { return node->getNumberOfRunningActions() == 0; });
    EXPECT_EQ(frames, c.frames);
    c.checkEnd(*node);
}

// Absolute actions are compared exactly, since they must finish on the target itself. The MoveBy
// cases allow 1e-4 for rounding in the added steps. RotateBy goes from 10 to 370 degrees, so the
// angle isn't wrapped at 360.
const TimingCase kCases[] = {
    {"MoveTo",
     [] {
         return MoveTo::create(0.4f, {300.0f, -50.0f});
     },
     24, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(300.0f, -50.0f)); }},
    {"MoveToThirds",
     [] {
         // Neither 0.3 nor 0.7 has an exact float form, so start + (target − start) may miss them
         // in the last bits. Exact equality holds only if the last step yields the target itself.
         return MoveTo::create(0.1f, {0.3f, 0.7f});
     },
     6, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(0.3f, 0.7f)); }},
    {"MoveBy",
     [] {
         return MoveBy::create(0.5f, {0.0f, 205.0f});
     },
     30,
     [](const Node& n) {
         expectNear(n.getPosition(), {100.0f, 405.0f}, 1e-4f);
     }},
    {"ScaleToUniform", [] { return ScaleTo::create(0.06f, 1.0f); }, 4,
     [](const Node& n) {
         EXPECT_EQ(n.getScaleX(), 1.0f);
         EXPECT_EQ(n.getScaleY(), 1.0f);
     }},
    {"ScaleToXY", [] { return ScaleTo::create(0.2f, 1.5f, 0.25f); }, 12,
     [](const Node& n) {
         EXPECT_EQ(n.getScaleX(), 1.5f);
         EXPECT_EQ(n.getScaleY(), 0.25f);
     }},
    {"FadeIn", [] { return FadeIn::create(0.1f); }, 6,
     [](const Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
    {"FadeOut", [] { return FadeOut::create(0.6f); }, 36,
     [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
    {"FadeTo", [] { return FadeTo::create(0.3f, 160); }, 18,
     [](const Node& n) { EXPECT_EQ(n.getOpacity(), 160); }},
    {"DelayTime", [] { return DelayTime::create(1.0f); }, 60,
     [](const Node& n) { EXPECT_EQ(n.getPosition(), StartState::kPosition); }},
    {"RotateTo", [] { return RotateTo::create(0.25f, -80.0f); }, 15,
     [](const Node& n) { EXPECT_EQ(n.getRotation(), -80.0f); }},
    {"RotateBy", [] { return RotateBy::create(0.25f, 360.0f); }, 15,
     [](const Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 370.0f); }},
    {"ZeroDurationMove",
     [] {
         return MoveTo::create(0.0f, {1.0f, 2.0f});
     },
     1, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(1.0f, 2.0f)); }},
    {"RemoveSelf", [] { return RemoveSelf::create(); }, 1,
     [](const Node& n) { EXPECT_EQ(n.getParent(), nullptr); }},
    {"Sequence",
     [] {
         // 0.1 + 0.2 + 0.1 s is 24 frames. The MoveBy begins where the first move ended, at (0,
         // 0), and not at the node's original position, so x ends at 10.
         return Sequence::create({MoveTo::create(0.1f, {0.0f, 0.0f}), DelayTime::create(0.2f),
                                  MoveBy::create(0.1f, {10.0f, 0.0f})});
     },
     24, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(10.0f, 0.0f)); }},
    {"Spawn",
     [] {
         // The longest member sets the length: 0.36 s is 21.6 frames, hence 22. The shorter ones
         // must hold their end values until then. The scale target equals the start scale, so that
         // member changes nothing but still has to finish.
         return Spawn::create({MoveTo::create(0.2f, {5.0f, 5.0f}), ScaleTo::create(0.2f, 0.48f),
                               FadeOut::create(0.36f)});
     },
     22,
     [](const Node& n) {
         EXPECT_EQ(n.getPosition(), Vec2(5.0f, 5.0f));
         EXPECT_EQ(n.getOpacity(), 0);
     }},
    {"EaseSineIn",
     [] {
         // The offset is relative, so y ends at 200 − 205 = −5; easing bends the path but not the
         // total.
         return EaseSineIn::create(MoveBy::create(0.6f, {0.0f, -205.0f}));
     },
     36,
     [](const Node& n) {
         expectNear(n.getPosition(), {100.0f, -5.0f}, 1e-4f);
     }},
    {"EaseSineOut",
     [] {
         return EaseSineOut::create(MoveTo::create(0.3f, {7.0f, 8.0f}));
     },
     18, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(7.0f, 8.0f)); }},
    {"EaseExponentialOut",
     [] {
         return EaseExponentialOut::create(MoveTo::create(0.5f, {-3.0f, 4.0f}));
     },
     30, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(-3.0f, 4.0f)); }},
};

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(AllActions, ActionTimingTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return param.param.name; });

class ActionProgressTest : public test::EngineTest {};

// The start point is read when the action begins to run. From 120 to 240 the halfway point is 180;
// a start point taken at creation would give 120 instead.
TEST_F(ActionProgressTest, MovesLinearlyAndStartsFromWhereTheNodeIsAtRunTime) {
    auto node = Node::create();
    scene->addChild(node);
    node->setPosition(0.0f, 0.0f);
    auto move = MoveTo::create(0.4f, {240.0f, 0.0f});
    node->setPosition(120.0f, 0.0f); // moved after the action was made, before it runs
    node->runAction(move);
    advanceFrames(12);
    expectNear(node->getPosition(), {180.0f, 0.0f});
    advanceFrames(12);
    EXPECT_EQ(node->getPosition(), Vec2(240.0f, 0.0f));
    // Further frames must not carry the node past the target once the action is over.
    advanceFrames(5);
    EXPECT_EQ(node->getPosition(), Vec2(240.0f, 0.0f));
}

TEST_F(ActionProgressTest, FramesThatRoundDownLoseNoFrameEither) {
    // At 50 fps the float delta is a hair under 0.02 s.
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(Sequence::create(
        {MoveTo::create(0.4f, {10.0f, 0.0f}), MoveBy::create(0.1f, {1.0f, 0.0f})}));
    // At this rate 0.4 s is 20 frames and the 0.1 s after it 5 more. Twenty deltas that are each
    // slightly short add up to just under 0.4 s, so a strict comparison would need a 21st frame
    // and delay the second move as well.
    ManualClock clock(director(), 1.0f / 50.0f);
    clock.advanceFrames(20);
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 0.0f));
    clock.advanceFrames(5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2(11.0f, 0.0f));
}

TEST_F(ActionProgressTest, StoppedActionsStayWhereTheyStood) {
    auto node = Node::create();
    scene->addChild(node);
    // The node's reference keeps this action alive. The raw pointer is therefore used only up to
    // stopAction and not afterwards.
    Action* move = node->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    node->runAction(FadeOut::create(1.0f))->setTag(7);
    EXPECT_EQ(node->getActionByTag(7)->getDuration(), 1.0f);
    advanceFrames(30);
    node->stopAction(move);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Both values are taken after the stops and compared again 30 frames later, so any late step
    // of either action would show. Half of the 1 s move gives x = 30.
    const Vec2 stoppedAt = node->getPosition();
    const auto opacityAt = node->getOpacity();
    advanceFrames(30);
    expectNear(stoppedAt, {30.0f, 0.0f});
    EXPECT_EQ(node->getPosition(), stoppedAt);
    EXPECT_EQ(node->getOpacity(), opacityAt);
}

TEST_F(ActionProgressTest, StopAllActionsAndRunningAgain) {
    auto node = Node::create();
    scene->addChild(node);
    // Held by its own reference, so stopAllActions does not destroy it and the same object can be
    // run a second time.
    auto move = MoveBy::create(0.1f, {10.0f, 0.0f});
    node->runAction(move);
    node->runAction(ScaleTo::create(0.1f, 2.0f));
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    advanceFrames(10);
    EXPECT_EQ(node->getPosition(), Vec2(0.0f, 0.0f));

    // The same object runs again from the start, from the node's current state.
    node->setPosition(5.0f, 0.0f);
    // The rerun has to forget the earlier start: it takes all 6 frames and moves from 5 to 15.
    node->runAction(move);
    advanceFrames(6);
    EXPECT_EQ(node->getPosition(), Vec2(15.0f, 0.0f));
}

TEST_F(ActionProgressTest, AnActionMovesBetweenNodes) {
    auto a = Node::create();
    auto b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    auto move = MoveBy::create(0.1f, {10.0f, 0.0f});
    a->runAction(move);
    // An action has one target at a time, so running it on the second node takes it away from the
    // first. If it stayed with both, both would move or its progress would be counted twice.
    b->runAction(move);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
    advanceFrames(6);
    EXPECT_EQ(a->getPosition(), Vec2(0.0f, 0.0f));
    EXPECT_EQ(b->getPosition(), Vec2(10.0f, 0.0f));
}

TEST_F(ActionProgressTest, ActionsFreezeOffStageAndDieWithTheirNode) {
    auto node = Node::create();
    scene->addChild(node);
    auto move = MoveBy::create(0.5f, {30.0f, 0.0f});
    node->runAction(move);
    advanceFrames(15);
    // The local reference keeps the node alive off the stage. Its action stays listed but gets no
    // time: 15 of 30 frames give x = 15, the 60 frames outside add nothing, and 15 more after
    // re-entry complete the move.
    node->removeFromParent();
    advanceFrames(60);
    expectNear(node->getPosition(), {15.0f, 0.0f});
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene->addChild(node);
    advanceFrames(15);
    EXPECT_EQ(node->getPosition(), Vec2(30.0f, 0.0f));

    node->runAction(MoveBy::create(1.0f, {1.0f, 0.0f}));
    auto held = MoveBy::create(1.0f, {1.0f, 0.0f});
    node->runAction(held);
    // Leaving the parent drops the scene's reference, so the reset below drops the last one and
    // destroys the node. The action held here outlives it and must report itself done with no
    // target, not keep a dangling pointer.
    node->removeFromParent();
    node.reset(); // destroyed with two running actions
    EXPECT_TRUE(held->isDone());
    EXPECT_EQ(held->getTarget(), nullptr);
    // Two more frames would expose anything that still tries to step the destroyed node's actions.
    advanceFrames(2);
}

TEST_F(ActionProgressTest, StartedBeforeEnteringTheStage) {
    auto node = Node::create();
    node->runAction(MoveTo::create(0.1f, {6.0f, 0.0f}));
    advanceFrames(10);
    EXPECT_EQ(node->getPosition(), Vec2(0.0f, 0.0f));
    // Time starts to count when the node enters the scene. The 10 frames before that are not made
    // up for, so the move still needs its full 6.
    scene->addChild(node);
    EXPECT_EQ(framesUntil([&] { return node->getNumberOfRunningActions() == 0; }), 6);
    EXPECT_EQ(node->getPosition(), Vec2(6.0f, 0.0f));
}

} // namespace
} // namespace eng
