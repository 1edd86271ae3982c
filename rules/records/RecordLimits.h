#pragma once

#include <climits>

namespace rules {

// The ranges that play keeps values in, so that nothing added up over a long game can
// overflow. They are the ranges of the records' 32-bit fields, not of what a screen shows.
// Loading never changes a record: a value stays as stored until play itself changes it; only
// the running game's own copy of a value read from a record is brought into range.
//
//   score of a running game, best scores   0 .. kMaxScore (a gain that would pass it stops there)
//   bomb count of a bomb cell             0 .. 9 (it starts at 9; at 0 it has gone off)
//   quiet-move counter                    0 .. 4 (a bomb is armed when it reaches 5)
//   play counter, persisted counters      counting up stops at INT_MAX
inline constexpr int kMaxScore = INT_MAX;
inline constexpr int kMinStoredBombCount = 0;
inline constexpr int kMaxStoredBombCount = 9;
inline constexpr int kMaxQuietMoveCount = 4;

// score + gain, kept within 0 .. kMaxScore.
[[nodiscard]] int addScore(int score, int gain);
[[nodiscard]] int clampScore(int stored);
[[nodiscard]] int clampBombCount(int stored);
[[nodiscard]] int clampQuietMoveCount(int stored);
// counter + n, stopping at INT_MAX (and INT_MIN); a counter stored below 0 counts on from
// there.
[[nodiscard]] int addToCounter(int counter, int n);

} // namespace rules
