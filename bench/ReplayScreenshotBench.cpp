// What screenshots add to `brovik replay` at its default 1080 x 1920: the same script of moves
// replayed without screenshots (the floor) and with one after the opening and every move,
// interleaved round by round. The ratio of the sums is printed at the end (target: 10 at most).
#include "GameBench.h"
#include "rules/bot/Bot.h"
#include "tools/brovik/replay/Replay.h"
#include "tools/brovik/sim/SimPlayer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

constexpr int kMoves = 20;
constexpr unsigned kSeed = 7;

// The first moves of a game the greedy bot plays from the replay's seed, each a drop of the
// default length (5 s): every one is placed.
std::string script() {
    const auto bot = rules::bot::makeBot(rules::bot::BotKind::Greedy);
    const SimGameResult game = playSimGame(rules::GameMode::Classic, 0, kSeed, *bot, kMoves);
    std::string lines;
    for (const rules::bot::BotMove& m : game.moves) {
        lines += "drop " + std::to_string(m.slot) + " " + std::to_string(m.row) + " " +
                 std::to_string(m.col) + "\n";
    }
    return lines;
}

// Seconds for one replay of the script, with screenshots in `shots` when it is not empty.
double replaySeconds(const std::string& moves, const std::string& shots) {
    bench::DataDir data;
    ReplayOptions options;
    options.seed = kSeed;
    options.dataDir = data.path();
    options.screenshotDir = shots;
    std::istringstream in(moves);
    std::ostringstream out;
    std::ostringstream err;
    const auto start = std::chrono::steady_clock::now();
    const int status = runReplay(options, in, out, err);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return status == 0 ? seconds : -1.0;
}

double withoutTotal = 0.0;
double withTotal = 0.0;

void BM_ReplayScreenshots(benchmark::State& state) {
    const std::string moves = script();
    bench::DataDir shots;
    double runWithout = 0.0;
    double runWith = 0.0;
    for (auto _ : state) {
        const double without = replaySeconds(moves, "");
        const double with = replaySeconds(moves, shots.path());
        if (without < 0 || with < 0) {
            state.SkipWithError("the replay failed");
            return;
        }
        runWithout += without;
        runWith += with;
        state.SetIterationTime(with);
    }
    withoutTotal += runWithout;
    withTotal += runWith;
    state.counters["floor_ms"] = 1e3 * runWithout / static_cast<double>(state.iterations());
    state.counters["ratio"] = runWith / runWithout;
}

BENCHMARK(BM_ReplayScreenshots)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, [] {
        if (withoutTotal > 0) {
            std::printf("\nReplays of %d moves at 1080x1920: without screenshots %.1f ms, with "
                        "%.1f ms (one after the opening and each move): ratio %.2f (at most 10)\n",
                        kMoves, 1e3 * withoutTotal, 1e3 * withTotal, withTotal / withoutTotal);
        }
    });
}
