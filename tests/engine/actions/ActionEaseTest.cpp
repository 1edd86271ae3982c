/*
 * Checks the easing curves in two ways. The curves are first called as plain functions at points
 * whose values are known, then wrapped around a MoveTo that runs on a scene node. There the ease
 * keeps the inner action's duration and changes only the progress the inner action sees, so the
 * node's position at a given frame shows the curve's value.
 */
#include "engine/actions/ActionEase.h"

#include "engine/actions/MoveTo.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace eng {
namespace {

// Sine in is 1 − cos(t · 90°): t = 2/3 gives 1 − cos 60° = 0.5. Sine out is sin(t · 90°): t = 1/3
// gives sin 30° = 0.5.
TEST(ActionEaseTest, CurvesAtKnownPoints) {
    struct Case {
        const char* name;
        std::function<float(float)> curve;
        float t;
        double expected;
    };
    const Case cases[] = {
        // sin and cos of 30, 45 and 90 degrees
        {"sine in", EaseSineIn::curve, 0.5f, 1.0 - 0.70710678},
        {"sine in", EaseSineIn::curve, 2.0f / 3.0f, 0.5},
        {"sine out", EaseSineOut::curve, 0.5f, 0.70710678},
        {"sine out", EaseSineOut::curve, 1.0f / 3.0f, 0.5},
        // 1 − 2^(−10t): t = 0.1 gives a half, t = 0.5 gives 1 − 1/32
        {"exponential out", EaseExponentialOut::curve, 0.1f, 0.5},
        {"exponential out", EaseExponentialOut::curve, 0.5f, 0.96875},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve(c.t), c.expected, 1e-6) << c.name << " at " << c.t;
    }
    // Pinned ends, exactly.
    for (const auto& curve : {std::function<float(float)>(EaseSineIn::curve),
                              std::function<float(float)>(EaseSineOut::curve),
                              std::function<float(float)>(EaseExponentialOut::curve)}) {
        // The ends need exact equality because an eased move must land on its target. The bare
        // exponential formula gives 1 − 2^(−10), about 0.999, at t = 1, so that end has to be
        // pinned.
        EXPECT_EQ(curve(0.0f), 0.0f);
        EXPECT_EQ(curve(1.0f), 1.0f);
    }
    // Sine in lags, sine out leads.
    EXPECT_LT(EaseSineIn::curve(0.25f), 0.25f);
    EXPECT_GT(EaseSineOut::curve(0.25f), 0.25f);
}

class EasedMoveTest : public test::EngineTest {};

TEST_F(EasedMoveTest, EaseBendsTheProgressOfTheInnerAction) {
    auto node = Node::create();
    scene->addChild(node);
    auto ease = EaseSineOut::create(MoveTo::create(0.5f, {100.0f, 0.0f}));
    EXPECT_FLOAT_EQ(ease->getDuration(), 0.5f);
    node->runAction(ease);
    advanceFrames(10); // one third of the time: sin(30°) = half the way
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3f);
    advanceFrames(20);
    EXPECT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(EasedMoveTest, ExponentialOutCoversHalfTheWayInATenthOfTheTime) {
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(EaseExponentialOut::create(MoveTo::create(1.0f, {0.0f, 64.0f})));
    // Six frames are 0.1 s of 1 s, so the curve gives 1 − 2^(−1) = 0.5 and y is half of 64.
    advanceFrames(6);
    EXPECT_NEAR(node->getPositionY(), 32.0f, 1e-3f);
}

} // namespace
} // namespace eng
