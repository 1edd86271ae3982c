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

// What the screens animate around a drop, in the engine's own (float) seconds: the opening
// pieces flying in, the others closing up after a drop, a piece lifted, let go, and gliding
// onto its cells, its blocks shrinking while held, a dropped block fading in, the clear
// effect, and the gain text rising, then falling as it fades.
inline constexpr float kOpeningMove = 0.4f;
inline constexpr float kCloseUpMove = 0.3f;
inline constexpr float kLiftTime = 0.06f;
inline constexpr float kLetGoTime = 0.2f;
inline constexpr float kGlideTime = 0.1f;
inline constexpr float kHeldBlockScaleTime = 0.1f;
inline constexpr float kDropFadeIn = 0.1f;
inline constexpr float kClearEffectLife = 0.5f;
inline constexpr float kGainRiseTime = 0.5f;
inline constexpr float kGainFallTime = 0.6f;
// The desktop's hint stays this long.
inline constexpr float kHintTime = 1.0f;

static_assert(kShakeTime == 0.4, "the shake lasts 0.4 s");

} // namespace rules::timing
