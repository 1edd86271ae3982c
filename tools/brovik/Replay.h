#pragma once

#include <iosfwd>
#include <optional>
#include <string>

enum class ReplayMode { Classic, Bomb };

struct ReplayOptions {
    ReplayMode mode = ReplayMode::Classic;
    std::optional<unsigned> seed; // the launch's srand(time) otherwise
    std::string dataDir;          // empty: the usual writable directory
    int frameWidth = 1080;
    int frameHeight = 1920;
};

// Plays one game headless through the real screens on the manual clock, moves read from
// `in`, one JSON line of state written to `out` after the opening and after every move.
// Returns the exit status: 0, or 2 after a malformed line (reported on `err`).
int runReplay(const ReplayOptions& options, std::istream& in, std::ostream& out, std::ostream& err);
