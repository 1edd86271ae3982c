/*
 * Plays one game by asking the bot for a move and dropping it until the game is over, the limit is
 * reached or a drop is not placed, and records the moves and counts on the way. The seed of a game
 * is computed from the study seed and its number alone, so it does not depend on which shard or
 * thread plays it.
 */
#include "tools/brovik/sim/SimPlayer.h"

#include "tools/brovik/sim/SimGame.h"
#include "tools/brovik/sim/SimSummary.h"

SimGameResult playSimGame(rules::GameMode mode, std::uint64_t number, unsigned seed,
                          const rules::bot::Bot& bot, int moveLimit) {
    SimGameResult result;
    result.mode = mode;
    result.number = number;
    result.seed = seed;
    SimGame game(mode, seed);
    auto countTurn = [&] {
        ++result.turns;
        if (game.holdsPieceFittingNowhere()) {
            ++result.turnsWithPieceFittingNowhere;
        }
    };
    countTurn();
    while (!game.isGameOver()) {
        // Tested only while the game goes on, so a game that is over on its last allowed move
        // keeps its own ending.
        if (static_cast<int>(result.moves.size()) >= moveLimit) {
            result.end = SimEnd::MoveLimit;
            break;
        }
        const auto move = bot.chooseMove(game.view());
        const rules::DropResult drop = move ? game.drop(*move) : rules::DropResult{};
        if (!drop.placed) {
            // The bot found no move though the game goes on: the fast rules and the game's
            // own disagree, which the differential tests rule out. End rather than loop.
            break;
        }
        result.moves.push_back(*move);
        result.lines += drop.linesCleared;
        for (const SimLevel& level : simLevels()) {
            int& at = result.levelMoves[static_cast<std::size_t>(level.level)];
            // Only the first drop at or past the score is kept, and one drop may reach several
            // levels. Level 0 starts at 0 and is never changed.
            if (at < 0 && game.score() >= level.firstScore) {
                at = static_cast<int>(result.moves.size());
            }
        }
        if (drop.explosions > 0) {
            result.end = SimEnd::Explosion;
        }
        countTurn();
    }
    result.score = game.score();
    return result;
}

unsigned simGameSeed(std::uint64_t studySeed, std::uint64_t number) {
    // splitmix64 of the pair.
    std::uint64_t z = studySeed * 0x9E3779B97F4A7C15ull + number + 0x632BE59BD9B4E019ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // The unsigned arithmetic wraps around by definition, and the upper half of the mixed number
    // becomes the seed.
    z ^= z >> 31;
    return static_cast<unsigned>(z >> 32);
}
