/*
 * Tests when the detector reports that drawing may pause. Each finished frame is reported with its
 * input, its timed work and a checksum of its picture, and isIdle then answers for the latest
 * frame. Idleness needs a matching checksum from the frame before.
 */
#include "engine/app/IdleDetector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace eng {
namespace {

// The checksums here are arbitrary; only whether neighbouring ones are equal matters.
struct Frame {
    bool input;
    bool directorIdle;
    std::uint64_t checksum;
};

bool idleAfter(const std::vector<Frame>& frames) {
    IdleDetector detector;
    for (const Frame& f : frames) {
        detector.frameDone(f.input, f.directorIdle, f.checksum);
    }
    return detector.isIdle();
}

// Input and timed work count for the last frame only. In the case with input earlier, the first
// frame merely supplies the checksum 7 that the second one matches.
TEST(IdleDetectorTest, SleepsOnlyAfterTwoAlikeFramesWithoutInputOrTimedWork) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        bool idle;
    };
    const Case cases[] = {
        {"nothing drawn yet", {}, false},
        {"a first frame has nothing to compare with", {{false, true, 7}}, false},
        {"two alike still frames", {{false, true, 7}, {false, true, 7}}, true},
        {"the picture changed", {{false, true, 7}, {false, true, 8}}, false},
        {"input came before the last frame", {{false, true, 7}, {true, true, 7}}, false},
        {"something timed still runs", {{false, true, 7}, {false, false, 7}}, false},
        {"input earlier does not count", {{true, false, 7}, {false, true, 7}}, true},
        {"a change after a still spell wakes it",
         {{false, true, 7}, {false, true, 7}, {false, true, 9}},
         false},
        {"and it settles again", {{false, true, 7}, {false, true, 9}, {false, true, 9}}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(idleAfter(c.frames), c.idle) << c.name;
    }
}

TEST(IdleDetectorTest, ResetNeedsTwoFreshFrames) {
    IdleDetector detector;
    detector.frameDone(false, true, 7);
    detector.frameDone(false, true, 7);
    ASSERT_TRUE(detector.isIdle());
    detector.reset();
    EXPECT_FALSE(detector.isIdle());
    // Had reset kept the old checksum, this frame would match it and count as idle at once.
    detector.frameDone(false, true, 7); // same picture, but the window changed meanwhile
    EXPECT_FALSE(detector.isIdle());
    detector.frameDone(false, true, 7);
    EXPECT_TRUE(detector.isIdle());
}

} // namespace
} // namespace eng
