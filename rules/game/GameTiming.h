#pragma once

// Every timing of a game, in seconds: the game's timeline counts them, and the screens build
// their animations from them, so that what the player sees and what the game does keep time.
namespace rules::timing {

// The game-over test after a drop: a quiet drop is tested at once after its pieces have
// closed up, a clearing one after the clear effects.
inline constexpr double kQuietTestDelay = 0.4;
inline constexpr double kClearTestDelay = 0.8;
// From a test that finds no fitting piece to the game-over sequence.
inline constexpr double kGameOverDelay = 1.0;

// The explosion's shake: ten jolts of a step each; the game over follows when it ends.
inline constexpr int kShakeSteps = 10;
inline constexpr double kShakeStep = 0.04;
inline constexpr double kShakeTime = kShakeSteps * kShakeStep;

// The game-over banner: it drops in, settles, stays, and leaves.
inline constexpr double kBannerDropIn = 0.4;
inline constexpr double kBannerSettle = 0.1;
inline constexpr double kBannerHold = 1.0;
inline constexpr double kBannerLeave = 0.6;

// Into the game-over sequence: the full-screen ad once the banner has left, and the
// game-over overlay after it.
inline constexpr double kFullAdDelay = kBannerDropIn + kBannerSettle + kBannerHold + kBannerLeave;
inline constexpr double kOverlayAfterAd = 0.4;
inline constexpr double kOverlayDelay = kFullAdDelay + kOverlayAfterAd;

static_assert(kShakeTime == 0.4, "the shake lasts 0.4 s");

} // namespace rules::timing
