#pragma once

#include <cstdint>
#include <optional>

namespace eng {

// Tells the window loop when it may sleep until the next event instead of drawing frames:
// after a frame that came without input, left the director with nothing timed to run and
// drew what the frame before it drew. The next frame would then draw the same picture again.
class IdleDetector {
public:
    // After each frame: whether any event arrived before it, whether the director is idle
    // after it (Director::isIdle), and the checksum of what it drew.
    void frameDone(bool inputArrived, bool directorIdle, std::uint64_t checksum);

    bool isIdle() const { return idle_; }

    // The window changed outside the frames (resized, the frame loop stopped or restarted):
    // forget the last picture, so two fresh frames are needed before the loop sleeps again.
    void reset();

private:
    std::optional<std::uint64_t> previous_;
    bool idle_ = false;
};

} // namespace eng
