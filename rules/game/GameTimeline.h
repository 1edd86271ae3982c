#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace rules {

// What a game has scheduled for later (its delays: rules/game/GameTiming.h).
enum class GameTimer {
    GameOverTest, // after each drop (kQuietTestDelay, kClearTestDelay)
    ShowGameOver, // after a test that found no fitting piece, or an explosion's shake
    FullAd,       // the full-screen ad, once the banner has left
    OpenOverlay,  // the game-over overlay, after the ad
};

// The timers of one game, counted in the time the screen hands in frame by frame, so that
// they die with the game that owns them. Time is never lost between timers: a timer that
// falls due late by some time hands that time on to the timers scheduled while it is
// handled, as the engine's action sequences carry the time left over into their next step.
class GameTimeline {
public:
    // Delays count as reached within this tolerance: 24 frames of 1/60 s sum to a hair under
    // 0.4 s in binary, and must still fire on frame 24.
    static constexpr double kTolerance = 1e-5;

    // A timer due `delay` seconds from now; while a due timer is handled, from the moment it
    // fell due.
    void schedule(GameTimer timer, double delay);
    // Adds dt to every timer and hands those that are due to `handle`, in the order they were
    // scheduled. What `handle` schedules starts with the time the handled timer was late by,
    // and falls due in this same advance when that covers its delay.
    void advance(double dt, const std::function<void(GameTimer)>& handle);
    // Takes out every pending timer of a kind at once, whatever its time left.
    std::vector<GameTimer> takeAll(GameTimer timer);
    void clear() { timers_.clear(); }

    bool empty() const { return timers_.empty(); }

private:
    struct Entry {
        GameTimer timer;
        double delay = 0.0;
        double elapsed = 0.0;
    };
    std::vector<Entry> timers_;
    // While a due timer is handled: how long ago it fell due.
    double carried_ = 0.0;
};

} // namespace rules
