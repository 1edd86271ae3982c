#pragma once

#include "rules/bot/Bot.h"
#include "rules/game/GameMode.h"

#include <array>
#include <cstdint>
#include <vector>

// How a simulated game ended.
enum class SimEnd { NoFit, Explosion, MoveLimit };

// One finished game as the simulator keeps it.
struct SimGameResult {
    rules::GameMode mode = rules::GameMode::Classic;
    std::uint64_t number = 0; // the game's number in the study
    unsigned seed = 0;
    std::vector<rules::bot::BotMove> moves;
    int score = 0;
    int lines = 0;
    // Turns (the opening and every drop) after which some waiting piece fitted nowhere.
    int turns = 0;
    int turnsWithPieceFittingNowhere = 0;
    SimEnd end = SimEnd::NoFit;
    // For each difficulty level (simLevels), the number of drops after which the score first
    // let the dealer reach it; -1 for a level the game never reached.
    std::array<int, 4> levelMoves{0, -1, -1, -1};
};

// A game far longer than any seen ends here, so that a bot that never loses still finishes.
constexpr int kSimMoveLimit = 20000;

// Plays one game with the bot from a fresh launch seeded with `seed`.
SimGameResult playSimGame(rules::GameMode mode, std::uint64_t number, unsigned seed,
                          const rules::bot::Bot& bot, int moveLimit = kSimMoveLimit);

// The seed of game `number` of a study with seed `studySeed`: well mixed, so that studies
// with neighbouring seeds share no games.
unsigned simGameSeed(std::uint64_t studySeed, std::uint64_t number);
