// What screenshots add to `brovik replay` at its default 1080 x 1920: the same script of moves
// replayed without screenshots (the floor), with a QOI one after the opening and every move
// (the default) and with PNG ones, interleaved round by round. Two ways:
// - as run: each replay a `brovik replay` process, as a script runs it, start-up included;
// - in this process: runReplay called again and again. Here the floor finds every picture
//   already decoded by the replays before, while a replay with screenshots has a renderer of
//   its own and decodes them again to upload them: a harder floor than any real run has.
// The ratios of the sums are printed at the end (target: 10 at most).
#include "GameBench.h"
#include "rules/bot/Bot.h"
#include "tools/brovik/replay/Replay.h"
#include "tools/brovik/sim/SimPlayer.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int kMoves = 20;
constexpr unsigned kSeed = 7;

// How a replay takes its screenshots: none (the floor), QOI, PNG.
enum Shots { kNone, kQoi, kPng, kKinds };
constexpr std::array<const char*, kKinds> kKindNames = {"none", "qoi", "png"};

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

template <class Run>
double secondsOf(const Run& run) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = run();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ok ? seconds : -1.0;
}

// Seconds for one replay of the script in this process.
double replayHere(const std::string& moves, Shots shots) {
    bench::DataDir data;
    bench::DataDir pictures;
    ReplayOptions options;
    options.seed = kSeed;
    options.dataDir = data.path();
    if (shots != kNone) {
        options.screenshotDir = pictures.path();
        options.screenshotFormat = shots == kPng ? ScreenshotFormat::Png : ScreenshotFormat::Qoi;
    }
    std::istringstream in(moves);
    std::ostringstream out;
    std::ostringstream err;
    return secondsOf([&] { return runReplay(options, in, out, err) == 0; });
}

// Seconds for one `brovik replay` process of the script in `scriptFile`.
double replayAsRun(const std::string& scriptFile, Shots shots) {
    bench::DataDir data;
    bench::DataDir pictures;
    std::string command = std::string("'") + BROVIK_PROGRAM + "' replay --seed " +
                          std::to_string(kSeed) + " --data-dir '" + data.path().string() + "'";
    if (shots != kNone) {
        command += " --screenshot-dir '" + pictures.path().string() + "' --screenshot-format " +
                   kKindNames[shots];
    }
    command += " < '" + scriptFile + "' > /dev/null";
    return secondsOf([&] { return std::system(command.c_str()) == 0; });
}

// Sums of every round of each way, for the report.
std::array<double, kKinds> hereTotal{};
std::array<double, kKinds> asRunTotal{};

// One round is one replay of each kind, in an order that turns round by round.
template <class Replay>
void interleaved(benchmark::State& state, std::array<double, kKinds>& total, const Replay& replay) {
    std::array<double, kKinds> sums{};
    int round = 0;
    for (auto _ : state) {
        double roundWith = 0.0;
        for (int k = 0; k < kKinds; ++k) {
            const auto kind = static_cast<Shots>((k + round) % kKinds);
            const double seconds = replay(kind);
            if (seconds < 0) {
                state.SkipWithError("the replay failed");
                return;
            }
            sums[kind] += seconds;
            roundWith += kind == kQoi ? seconds : 0.0;
        }
        ++round;
        state.SetIterationTime(roundWith);
    }
    for (int k = 0; k < kKinds; ++k) {
        total[k] += sums[k];
    }
    state.counters["floor_ms"] = 1e3 * sums[kNone] / static_cast<double>(state.iterations());
    state.counters["qoi_ratio"] = sums[kQoi] / sums[kNone];
    state.counters["png_ratio"] = sums[kPng] / sums[kNone];
}

void BM_ReplayScreenshotsAsRun(benchmark::State& state) {
    bench::DataDir folder;
    const std::string scriptFile = (folder.path() / "moves.txt").string();
    std::ofstream(scriptFile) << script();
    interleaved(state, asRunTotal, [&](Shots kind) { return replayAsRun(scriptFile, kind); });
}

void BM_ReplayScreenshotsInProcess(benchmark::State& state) {
    const std::string moves = script();
    interleaved(state, hereTotal, [&](Shots kind) { return replayHere(moves, kind); });
}

BENCHMARK(BM_ReplayScreenshotsAsRun)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(4.0);
BENCHMARK(BM_ReplayScreenshotsInProcess)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

void report(const char* way, const std::array<double, kKinds>& total) {
    if (total[kNone] <= 0) {
        return;
    }
    std::printf("%s: without screenshots %.1f ms, with QOI ones %.1f ms (ratio %.2f), with PNG "
                "ones %.1f ms (ratio %.2f); at most 10\n",
                way, 1e3 * total[kNone], 1e3 * total[kQoi], total[kQoi] / total[kNone],
                1e3 * total[kPng], total[kPng] / total[kNone]);
}

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, [] {
        std::printf("\nReplays of %d moves at 1080x1920, a screenshot after the opening and each "
                    "move:\n",
                    kMoves);
        report("as run (a brovik process each)", asRunTotal);
        report("in one process", hereTotal);
    });
}
