#pragma once

#include "tools/brovik/sim/SimPlayer.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// How many games gave each value (a score, a number of moves or lines). Exact, so that
// summaries of separate runs merge into the summary of one run over all their games.
struct SimHistogram {
    std::map<long long, std::uint64_t> counts;

    void add(long long value, std::uint64_t games = 1) { counts[value] += games; }
    std::uint64_t total() const;
    double mean() const;
    // The nearest-rank percentile: the smallest value that at least p of the games reach
    // or stay under (p in 0..1). 0 for an empty histogram.
    long long percentile(double p) const;
    long long max() const;
};

// The games of one mode.
struct SimModeSummary {
    std::uint64_t games = 0;
    SimHistogram scores;
    SimHistogram moves;
    SimHistogram lines;
    // Per difficulty level, the games that reached it by the drop at which they did.
    std::array<SimHistogram, 4> levelMoves;
    std::uint64_t turns = 0;
    std::uint64_t turnsWithPieceFittingNowhere = 0;
    std::uint64_t endedByNoFit = 0;
    std::uint64_t endedByExplosion = 0;
    std::uint64_t endedByMoveLimit = 0;

    void add(const SimGameResult& game);
    void merge(const SimModeSummary& other);
    // Games whose final score is at least `score`.
    std::uint64_t gamesReaching(long long score) const;
};

// A run of games of one study seed: games first .. first + count - 1.
struct SimPart {
    std::uint64_t seed = 0;
    std::uint64_t first = 0;
    std::uint64_t count = 0;
};

// What a simulation found, per mode, in the form `brovik sim --json` writes and
// `brovik sim merge` reads back. A summary is of one study (a mode, a bot, a move limit, a
// seed and a number of games), whole or in parts (its shards).
struct SimSummary {
    std::string bot;
    int moveLimit = kSimMoveLimit;
    std::string mode = "classic";
    std::uint64_t seed = 0;
    std::uint64_t studyGames = 0; // the games of the whole study
    std::vector<SimPart> parts;
    std::map<std::string, SimModeSummary> modes; // "classic", "bomb"

    void add(const SimGameResult& game);
    // Whether another summary is of the same study; false with the difference otherwise.
    bool sameStudy(const SimSummary& other, std::string& error) const;
    // Adds the games of another summary; false (and nothing changed) when the two are of
    // different studies or share games.
    bool merge(const SimSummary& other, std::string& error);

    nlohmann::ordered_json toJson() const;
    // Reads a summary written by toJson; nullopt with a reason for anything else.
    static std::optional<SimSummary> fromJson(const std::string& text, std::string& error);
};

// The difficulty levels: level L lets the dealer reach the groups of its band. firstScore
// is the lowest score at which a deal can reach the level.
struct SimLevel {
    int level = 0;
    int lastGroup = 8;
    int firstScore = 0;
};
const std::vector<SimLevel>& simLevels();

std::string simModeName(rules::GameMode mode);
