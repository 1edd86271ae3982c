/*
 * Turns elapsed seconds into progress and returns the time left over.
 */
#include "engine/actions/ActionInterval.h"

#include "engine/base/TimeTolerance.h"

#include <algorithm>

namespace eng {

ActionInterval::ActionInterval(float duration) : duration_(std::max(0.0f, duration)) {}

float ActionInterval::onStep(float dt) {
    elapsed_ += dt;
    // With duration 1 and 0.75 elapsed, a step of 0.5 gives 1.25, so 0.25 is returned.
    if (duration_ <= 0.0f || hasReached(elapsed_, duration_)) {
        update(1.0f);
        finish();
        return static_cast<float>(std::max(0.0, elapsed_ - duration_));
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0.0f;
}

} // namespace eng
