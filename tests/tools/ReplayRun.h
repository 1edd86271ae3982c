#pragma once

#include "tools/brovik/replay/Replay.h"

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

// What one `brovik replay` run gave: its exit status, its state lines and its messages.
struct ReplayRun {
    int status = 0;
    std::vector<nlohmann::json> lines;
    std::string errors;
};

// Runs a replay of `script` with the options, in this process.
inline ReplayRun runScript(const ReplayOptions& options, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    ReplayRun result;
    result.status = runReplay(options, in, out, err);
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) {
        result.lines.push_back(nlohmann::json::parse(line));
    }
    result.errors = err.str();
    return result;
}
