#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}
struct SharedOptions;

// `brovik sim` and `brovik sim merge` as typed: every value is checked by runSimCommand, so
// that a usage error exits 2 with one line naming what is allowed.
struct SimCommandLine {
    std::string mode = "classic";
    std::string games = "100";
    std::string seed = "1";
    std::string bot = "greedy";
    std::string jobs;  // empty: every core
    std::string shard; // K/N
    std::string maxMoves;
    std::string json;
    std::string gamesOut;
    std::string plot;
    bool merge = false;
    std::vector<std::string> mergeFiles;
};

// Adds `sim` (with its `merge`) to the program's command line; returns the sim command.
CLI::App* addSimCommand(CLI::App& program, SimCommandLine& line);

// Refuses the program's options that sim does not take (a UsageError); the values of sim's own
// options are checked when it runs.
SimCommandLine checkSimCommand(const SimCommandLine& line, const SharedOptions& shared);

// Runs what the command line asked for. Results go to `out`, messages and progress to
// `err`; `terminal` says whether err is a terminal (a progress bar) or not (one summary line).
// Returns the exit status: 0, 1 when a file cannot be read or written, 2 for a usage error.
int runSimCommand(const SimCommandLine& line, std::ostream& out, std::ostream& err, bool terminal);
