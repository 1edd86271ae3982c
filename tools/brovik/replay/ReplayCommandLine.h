#pragma once

#include "tools/brovik/replay/Replay.h"

namespace CLI {
class App;
}
struct SharedOptions;

// `brovik replay` as typed.
struct ReplayCommandLine {
    std::string mode = "classic";
    std::string seed;
    std::string screenshotDir;
    std::string screenshotFormat = "qoi";
    std::string screenshotAt;
    // Set by addReplayCommand: tells which options were given.
    const CLI::App* command = nullptr;
};

// Adds `replay` and its options to the program's command line; returns the replay command.
CLI::App* addReplayCommand(CLI::App& program, ReplayCommandLine& line);

// What was asked of replay, checked: a UsageError names the first value that is not allowed.
ReplayOptions checkReplayCommand(const ReplayCommandLine& line, const SharedOptions& shared);
