/*
 * Samples keyframe tracks at chosen frames and compares the resulting bone poses. Tracks are built
 * by hand with their keys in rising frame order, and sample takes a frame and a rest pose. The
 * rest pose matters only when the track has no keys; otherwise the keys around the frame decide.
 */
#include "engine/armature/BoneTrack.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

BonePose pose(float x, float y, float scaleX, float scaleY, float rotation, float opacity,
              int display) {
    BonePose p;
    p.position = {x, y};
    p.scaleX = scaleX;
    p.scaleY = scaleY;
    p.rotation = rotation;
    p.opacity = opacity;
    p.display = display;
    return p;
}

// Position, scale, rotation and opacity allow for float rounding, while the display is an index
// and has to match exactly.
void expectPose(const BonePose& actual, const BonePose& expected) {
    EXPECT_NEAR(actual.position.x, expected.position.x, 1e-4f);
    EXPECT_NEAR(actual.position.y, expected.position.y, 1e-4f);
    EXPECT_NEAR(actual.scaleX, expected.scaleX, 1e-5f);
    EXPECT_NEAR(actual.scaleY, expected.scaleY, 1e-5f);
    EXPECT_NEAR(actual.rotation, expected.rotation, 1e-4f);
    EXPECT_NEAR(actual.opacity, expected.opacity, 1e-4f);
    EXPECT_EQ(actual.display, expected.display);
}

// Keys on frames 10, 20 and 40; the middle one eases in (quadratic).
BoneTrack threeKeys() {
    BoneTrack track;
    track.keys.push_back({10, pose(0, 0, 1, 1, 0, 255, 0), KeyframeEasing::Linear});
    // A key's easing shapes the span that starts at it, so QuadIn here applies from frame 20 to
    // 40, and the span from 10 to 20 follows the Linear of the key before.
    track.keys.push_back({20, pose(100, -50, 2, 0.5f, 720, 55, 1), KeyframeEasing::QuadIn});
    track.keys.push_back({40, pose(200, -50, 3, 0.5f, 720, 0, 2), KeyframeEasing::Linear});
    return track;
}

TEST(BoneTrackTest, SamplesInterpolateBetweenTheKeysAroundTheFrame) {
    const BoneTrack track = threeKeys();
    // None of the keys uses these values, so a rest pose leaking into a sample would show up at
    // once.
    const BonePose rest = pose(9, 9, 9, 9, 9, 9, 5);
    struct Case {
        float frame;
        BonePose expected;
    };
    // Frame 30 is halfway from 20 to 40, and 0.5 squared is 0.25. That gives x = 100 + 0.25 * 100
    // = 125 and opacity = 55 - 0.25 * 55 = 41.25.
    for (const Case& c : {
             // Before the first key and after the last, the nearest key holds.
             Case{0.0f, pose(0, 0, 1, 1, 0, 255, 0)},
             Case{10.0f, pose(0, 0, 1, 1, 0, 255, 0)},
             // Linear: a quarter of the way; rotation is not wrapped, 720 spins twice.
             Case{12.5f, pose(25, -12.5f, 1.25f, 0.875f, 180, 205, 0)},
             Case{15.0f, pose(50, -25, 1.5f, 0.75f, 360, 155, 0)},
             Case{20.0f, pose(100, -50, 2, 0.5f, 720, 55, 1)},
             // Eased in from key 20: half the time covers a quarter of the way.
             Case{30.0f, pose(125, -50, 2.25f, 0.5f, 720, 41.25f, 1)},
             Case{40.0f, pose(200, -50, 3, 0.5f, 720, 0, 2)},
             Case{55.0f, pose(200, -50, 3, 0.5f, 720, 0, 2)},
         }) {
        SCOPED_TRACE(c.frame);
        expectPose(track.sample(c.frame, rest), c.expected);
    }
}

TEST(BoneTrackTest, PictureChangesOnTheKeyThatNamesIt) {
    const BoneTrack track = threeKeys();
    // The display index is never blended: it stays with the earlier key right up to the next key's
    // frame.
    EXPECT_EQ(track.sample(19.99f, {}).display, 0);
    EXPECT_EQ(track.sample(20.0f, {}).display, 1);
    EXPECT_EQ(track.sample(39.99f, {}).display, 1);
    EXPECT_EQ(track.sample(40.0f, {}).display, 2);
}

TEST(BoneTrackTest, HoldKeepsTheKeyUntilTheNextOne) {
    BoneTrack track;
    track.keys.push_back({0, pose(0, 0, 1, 1, 0, 255, 0), KeyframeEasing::Hold});
    track.keys.push_back({6, pose(60, 0, 1, 1, 0, 255, 0), KeyframeEasing::Linear});
    // At 5.9 a linear span would already be at x = 59, but Hold stays at 0 and jumps on frame 6.
    EXPECT_EQ(track.sample(5.9f, {}).position.x, 0.0f);
    EXPECT_EQ(track.sample(6.0f, {}).position.x, 60.0f);
}

TEST(BoneTrackTest, AnEmptyTrackGivesTheRestPoseAndOneKeyGivesItsPoseThroughout) {
    const BonePose rest = pose(3, 4, 0.5f, 2, 15, 128, 1);
    expectPose(BoneTrack{}.sample(7.0f, rest), rest);

    BoneTrack single;
    // With a single key there is no span to ease, so the easing can be left at its default.
    single.keys.push_back({5, pose(1, 2, 1, 1, 0, 10, BonePose::kNoDisplay), {}});
    for (float frame : {0.0f, 5.0f, 100.0f}) {
        expectPose(single.sample(frame, rest), single.keys.front().pose);
    }
}

} // namespace
} // namespace eng
