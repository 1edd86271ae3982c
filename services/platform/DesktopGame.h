#pragma once

// What the game does differently on a desktop computer: keyboard play, a small lift for the
// mouse, local leaderboards, and no rating prompt (there is no store page to rate on). The
// phone's game is the default; the desktop runners (brovik play, brovik replay) turn this on
// before the launch. A launch option, not state: a fresh launch keeps it.
class DesktopGame {
public:
    DesktopGame() = delete;

    static bool enabled() { return enabled_; }
    static void enable(bool on) { enabled_ = on; }

private:
    static inline bool enabled_ = false;
};

// Turns the desktop game on (or off) for a scope and puts back what was there: for tests.
class ScopedDesktopGame {
public:
    explicit ScopedDesktopGame(bool on = true) : before_(DesktopGame::enabled()) {
        DesktopGame::enable(on);
    }
    ~ScopedDesktopGame() { DesktopGame::enable(before_); }
    ScopedDesktopGame(const ScopedDesktopGame&) = delete;
    ScopedDesktopGame& operator=(const ScopedDesktopGame&) = delete;

private:
    bool before_;
};
