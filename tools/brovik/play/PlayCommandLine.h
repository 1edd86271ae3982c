#pragma once

#include "tools/brovik/play/Play.h"

#include <string>

namespace CLI {
class App;
}
struct SharedOptions;

// `brovik play` as typed. `brovik` alone plays, so these options live on the program itself.
struct PlayCommandLine {
    std::string frames;
    bool headless = false;
    std::string renderer;
};

// Adds `play` and its options to the program's command line; returns the play command.
CLI::App* addPlayCommand(CLI::App& program, PlayCommandLine& line);

// What was asked of play, checked: a UsageError names the first value that is not allowed.
PlayOptions checkPlayCommand(const PlayCommandLine& line, const SharedOptions& shared);
