/*
 * Keeps scores and counters inside their ranges, both when something is added and when a stored
 * value is taken over.
 */
#include "rules/records/RecordLimits.h"

#include <climits>

#include <algorithm>
#include <cstdint>

namespace rules {

int addScore(int score, int gain) {
    // Widened before adding: INT_MAX + 10 would overflow an int, but here the sum is exact and is
    // then cut to INT_MAX.
    const std::int64_t sum = std::int64_t{score} + gain;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, kMaxScore));
}

int clampScore(int stored) {
    return std::clamp(stored, 0, kMaxScore);
}

int clampBombCount(int stored) {
    return std::clamp(stored, kMinStoredBombCount, kMaxStoredBombCount);
}

int clampQuietMoveCount(int stored) {
    return std::clamp(stored, 0, kMaxQuietMoveCount);
}

int addToCounter(int counter, int n) {
    const std::int64_t sum = std::int64_t{counter} + n;
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

} // namespace rules
