#pragma once

#include <chrono>
#include <functional>

namespace eng {

// The end of a windowed run, in steps. Making one flushes the saved data first; from then on
// the exit watchdog bounds the rest, so a step that blocks in a library (a window system or an
// audio device that no longer answers) cannot keep the process alive. Each step logs what it
// cost (debug level: --verbose).
class Shutdown {
public:
    explicit Shutdown(int status);
    Shutdown(const Shutdown&) = delete;
    Shutdown& operator=(const Shutdown&) = delete;

    // Runs one step and says how long it took.
    void step(const char* what, const std::function<void()>& run);

    // The status the process ends with, also when the watchdog cuts the shutdown short.
    int status() const { return status_; }

private:
    using Clock = std::chrono::steady_clock;

    int status_;
    Clock::time_point started_;
};

} // namespace eng
