#pragma once

#include "engine/base/ScopedOverride.h"
#include "engine/director/ManualClock.h"
#include "engine/platform/FileUtils.h"
#include "engine/sound/AudioEngine.h"

#include <memory>
#include <optional>
#include <string>

namespace eng {
class Widget;
}

// How the game is run without a window.
struct HeadlessOptions {
    std::string applicationName; // names the usual data folder; empty: as it is
    std::string resourceRoot;    // the folder holding res/; empty: the lookup as it is
    std::string dataDir;         // the writable folder; empty: the usual one
    int width = 1080;            // the frame, in pixels
    int height = 1920;
    // A renderer on a hidden window, drawing only the frames asked for (screenshots,
    // benchmarks); none otherwise.
    bool renderer = false;
    bool softwareRenderer = false; // SDL's software renderer rather than the accelerated one
    // The sound engine; empty: the silent one.
    std::unique_ptr<eng::AudioEngine> audio;
};

// The game's process as a launch finds it, without a window and on the manual clock: the
// resources and the data folder, a settings store opened afresh there, a sound engine that
// plays nothing, a new director with a view of the frame. What `brovik replay`, the benchmarks
// and the screen tests run in. The file lookup and the sound engine go back, and the director
// and the settings store are closed, when the session ends.
class HeadlessSession {
public:
    explicit HeadlessSession(HeadlessOptions options);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    eng::ManualClock& clock() { return *clock_; }
    // Whether the renderer asked for could be made.
    bool hasRenderer() const;
    // A new director with a view (and the renderer, if one was asked for) of this frame.
    void useFrame(int width, int height);

    // A player's tap at the middle of `widget`: the finger down and up again.
    static void tap(eng::Widget& widget);

private:
    const eng::ScopedOverride<eng::FileUtils> files_;
    const eng::ScopedOverride<eng::AudioEngine> sound_;
    bool wantsRenderer_;
    bool software_;
    std::optional<eng::ManualClock> clock_;
};
