#pragma once

#include <optional>
#include <string>

struct PlayOptions {
    int frameWidth = 540;
    int frameHeight = 960;
    std::string dataDir; // empty: the usual writable directory
    std::optional<long> frames;
    bool headless = false;
    // Which renderer draws: chosen by what the machine has, or forced.
    enum class Renderer { Automatic, Software, Gpu } renderer = Renderer::Automatic;
};

// The game in a resizable window until the quit dialog is confirmed or the window closes
// (or, with `frames`, for that many frames). Returns the exit status.
int runPlay(const PlayOptions& options);
