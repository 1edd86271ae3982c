#pragma once

namespace rules {

// The ranges stored and counted values are kept in, so that no value read from a record or
// added up over a long game can overflow. Values read from the store are clamped into them
// when loaded; sums saturate at their top. The byte layouts of the records stay as they are.
//
//   score of a running game, best scores   0 .. kMaxScore (a gain that would pass it stops there)
//   bomb count of a bomb cell             0 .. 9 (it starts at 9; at 0 it has gone off)
//   quiet-move counter                    0 .. 4 (a bomb is armed when it reaches 5)
//   play counter, persisted counters      0 .. INT_MAX, counting up saturates
inline constexpr int kMaxScore = 999'999'999;
inline constexpr int kMinStoredBombCount = 0;
inline constexpr int kMaxStoredBombCount = 9;
inline constexpr int kMaxQuietMoveCount = 4;

// score + gain, kept within 0 .. kMaxScore.
[[nodiscard]] int addScore(int score, int gain);
[[nodiscard]] int clampScore(int stored);
[[nodiscard]] int clampBombCount(int stored);
[[nodiscard]] int clampQuietMoveCount(int stored);
// counter + n, kept within 0 .. INT_MAX.
[[nodiscard]] int addToCounter(int counter, int n);

} // namespace rules
