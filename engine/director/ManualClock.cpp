/*
 * Steps the director by calling mainLoop with a fixed delta.
 */
#include "engine/director/ManualClock.h"

#include "engine/director/Director.h"

#include <cmath>

namespace eng {

void ManualClock::advanceFrames(int count) {
    for (int i = 0; i < count; ++i) {
        director_.mainLoop(frameDelta_);
        ++frames_;
    }
}

void ManualClock::advanceSeconds(double seconds) {
    // At 1/60 s per frame, 0.04 s is 2.4 frames and runs 2.
    advanceFrames(static_cast<int>(std::lround(seconds / frameDelta_)));
}

} // namespace eng
