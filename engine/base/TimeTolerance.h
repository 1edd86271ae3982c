#pragma once

namespace eng {

// Frame deltas such as 1/60 s are not exact in binary, so 24 of them may sum to a hair under
// 0.4 s. Durations and delays count as reached within this tolerance, far below any frame,
// so a 0.4 s action at 60 frames per second ends on frame 24 and not on frame 25.
inline constexpr double kTimeTolerance = 1e-5;

constexpr bool hasReached(double elapsed, double target) {
    return elapsed + kTimeTolerance >= target;
}

} // namespace eng
