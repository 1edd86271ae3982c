#pragma once

#include <cstdint>

namespace eng {

class Director;

// Drives the director in fixed steps, for tests and command-line tools: no wall clock.
class ManualClock {
public:
    static constexpr float kFrameDelta = 1.0f / 60.0f;

    explicit ManualClock(Director& director, float frameDelta = kFrameDelta)
        : director_(director), frameDelta_(frameDelta) {}

    // Runs `count` frames of the fixed delta.
    void advanceFrames(int count);
    // Runs as many whole frames as fit in `seconds` (rounded to the nearest frame).
    void advanceSeconds(double seconds);

    float getFrameDelta() const { return frameDelta_; }
    std::int64_t getFrameCount() const { return frames_; }

private:
    Director& director_;
    float frameDelta_;
    std::int64_t frames_ = 0;
};

} // namespace eng
