/*
 * Drives a list of one-shot timers by hand and checks when, in what order and how often they fire.
 * A callback is scheduled under a key and an optional owner, and it can fire only inside a call to
 * advance, which adds the given step to the time waited. Other tests cancel or re-arm timers, also
 * from within a running callback, and stop an advance halfway.
 */
#include "engine/base/TimerList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The frame (1-based) on which a callback scheduled with `delay` fires at 60 fps.
int firingFrame(float delay) {
    TimerList timers;
    bool fired = false;
    timers.scheduleOnce([&](float) { fired = true; }, delay, "k");
    for (int frame = 1; frame <= 200; ++frame) {
        timers.advance(kFrame);
        if (fired) {
            return frame;
        }
    }
    // Means the timer did not fire within 200 frames, about 3.3 seconds, so longer delays can't be
    // measured here.
    return -1;
}

TEST(TimerListTest, FiresOnTheFrameItsDelayIsReached) {
    struct Case {
        float delay;
        int frame;
    };
    // No frame is lost to rounding: 24 steps of 1/60 reach 0.4 even if the sum is a hair short.
    for (const Case c : {Case{0.0f, 1}, Case{kFrame, 1}, Case{0.1f, 6}, Case{0.4f, 24},
                         Case{0.5f, 30}, Case{0.8f, 48}, Case{1.0f, 60}, Case{0.41f, 25}}) {
        // A delay between two frames rounds up: 0.41 * 60 = 24.6, so it fires on frame 25. A delay
        // of 0 waits for the first advance and does not fire while being scheduled.
        EXPECT_EQ(firingFrame(c.delay), c.frame) << "delay " << c.delay;
    }
}

TEST(TimerListTest, FramesThatRoundDownStillReachTheDelay) {
    // 0.02f is a hair under 1/50 s: 20 of them sum to just below 0.4f.
    TimerList timers;
    int frames = 0;
    bool fired = false;
    timers.scheduleOnce([&](float) { fired = true; }, 0.4f, "k");
    while (!fired && frames < 100) {
        timers.advance(1.0f / 50.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 20);
}

TEST(TimerListTest, FiresOnceAndPassesTheElapsedTime) {
    TimerList timers;
    std::vector<float> calls;
    timers.scheduleOnce([&](float elapsed) { calls.push_back(elapsed); }, 0.05f, "k");
    for (int i = 0; i < 10; ++i) {
        timers.advance(kFrame);
    }
    ASSERT_EQ(calls.size(), 1u);
    // The callback gets the whole time since it was scheduled, here three steps or 0.05, not the
    // length of the last step.
    EXPECT_NEAR(calls[0], 3 * kFrame, 1e-6);
    EXPECT_TRUE(timers.empty());
}

TEST(TimerListTest, SameKeyReplacesAndOwnersAreSeparate) {
    TimerList timers;
    std::vector<std::string> fired;
    int ownerA = 0;
    int ownerB = 0;
    timers.scheduleOnce([&](float) { fired.push_back("first"); }, 0.0f, "k", &ownerA);
    timers.scheduleOnce([&](float) { fired.push_back("second"); }, 0.0f, "k", &ownerA);
    timers.scheduleOnce([&](float) { fired.push_back("other owner"); }, 0.0f, "k", &ownerB);
    // Key and owner together identify a timer. The second call replaced the first, while the same
    // key under ownerB is a timer of its own.
    EXPECT_EQ(timers.size(), 2u);
    timers.advance(kFrame);
    EXPECT_EQ(fired, (std::vector<std::string>{"second", "other owner"}));
}

TEST(TimerListTest, UnscheduledCallbacksNeverFire) {
    TimerList timers;
    int owner = 0;
    bool fired = false;
    timers.scheduleOnce([&](float) { fired = true; }, 0.1f, "a");
    timers.scheduleOnce([&](float) { fired = true; }, 0.1f, "b", &owner);
    EXPECT_TRUE(timers.unschedule("a"));
    // The result tells whether there was anything to remove, so a second call for the same key
    // returns false.
    EXPECT_FALSE(timers.unschedule("a"));
    timers.unscheduleAll(&owner);
    // Twenty frames are about 0.33 seconds, well past the 0.1 delay of both timers.
    for (int i = 0; i < 20; ++i) {
        timers.advance(kFrame);
    }
    EXPECT_FALSE(fired);
}

TEST(TimerListTest, CallbacksMayChangeTheListWhileItAdvances) {
    TimerList timers;
    std::vector<std::string> fired;
    // "first" cancels "second", which is due in the same advance, and re-arms itself.
    timers.scheduleOnce(
        [&](float) {
            fired.push_back("first");
            timers.unschedule("second");
            // Although its delay is 0, the new timer waits for the next advance. If it could fire
            // in the current one, a callback that keeps re-arming itself would never let advance
            // return.
            timers.scheduleOnce([&](float) { fired.push_back("again"); }, 0.0f, "first");
        },
        0.0f, "first");
    timers.scheduleOnce([&](float) { fired.push_back("second"); }, 0.0f, "second");
    timers.advance(kFrame);
    EXPECT_EQ(fired, (std::vector<std::string>{"first"}));
    timers.advance(kFrame);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "again"}));
}

TEST(TimerListTest, StopsWhenTheOwnerLeaves) {
    TimerList timers;
    bool running = true;
    std::vector<std::string> fired;
    timers.scheduleOnce(
        [&](float) {
            fired.push_back("a");
            running = false;
        },
        0.0f, "a");
    timers.scheduleOnce([&](float) { fired.push_back("b"); }, 0.0f, "b");
    // The condition is checked again after "a" has run, so "b" is skipped although it is due. It
    // stays scheduled and is not lost.
    timers.advance(kFrame, [&] { return running; });
    EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(timers.isScheduled("b"));
}

} // namespace
} // namespace eng
