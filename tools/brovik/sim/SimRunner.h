#pragma once

#include "tools/brovik/sim/SimSummary.h"

#include <cstdint>
#include <functional>
#include <iosfwd>

// A study: `count` games of one mode from game number `first` on, game n seeded with
// simGameSeed(seed, n), played by one bot on `jobs` threads. The summary and the games
// written do not depend on the number of threads.
struct SimRun {
    rules::GameMode mode = rules::GameMode::Classic;
    rules::bot::BotKind bot = rules::bot::BotKind::Greedy;
    std::uint64_t seed = 1;
    std::uint64_t first = 0;
    std::uint64_t count = 0;
    // The games of the whole study these are part of (a shard's); 0: just these.
    std::uint64_t studyGames = 0;
    int jobs = 1;
    int moveLimit = kSimMoveLimit;
};

// Told now and then how many games are done (from the thread that called runSim); returns
// false to stop the study early: the games under way finish, no other starts.
using SimProgress = std::function<bool(std::uint64_t done)>;

// Plays the games. When gamesOut is given, one JSON line per game is written to it in game
// order (mode, game number, seed, moves as [slot, row, col], final score) as soon as the games
// before it are done. The memory used does not grow with the number of games. A study stopped
// early sums, writes and names in its part the games from the first up to the first not done.
SimSummary runSim(const SimRun& run, std::ostream* gamesOut, const SimProgress& progress);

// The JSON line of one game, as --games-out writes it.
std::string simGameLine(const SimGameResult& game);
