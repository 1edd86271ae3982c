#pragma once

#include <cstdint>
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
// they die with the game that owns them. Timers scheduled while the due ones are handled
// start counting on the next advance, as a newly scheduled callback of the engine does.
class GameTimeline {
public:
    // Delays count as reached within this tolerance: 24 frames of 1/60 s sum to a hair under
    // 0.4 s in binary, and must still fire on frame 24.
    static constexpr double kTolerance = 1e-5;

    void schedule(GameTimer timer, double delay);
    // Adds dt to every timer and takes out those that are due, in the order they were
    // scheduled.
    std::vector<GameTimer> advance(double dt);
    // Takes out every pending timer of a kind at once, whatever its time left.
    std::vector<GameTimer> takeAll(GameTimer timer);
    void clear() { timers_.clear(); }

    bool empty() const { return timers_.empty(); }
    std::size_t size() const { return timers_.size(); }
    bool has(GameTimer timer) const;

private:
    struct Entry {
        GameTimer timer;
        double delay = 0.0;
        double elapsed = 0.0;
    };
    std::vector<Entry> timers_;
};

} // namespace rules
