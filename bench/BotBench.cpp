// Speed of what the bots and the simulator stand on: the fit test on the fast rules against
// the game's own (their ratio is the point), bot moves per second for each bot, and whole
// simulated games per second on one thread and on every core.
#include "BenchCatalogue.h"
#include "rules/BrovikPendingTile.h"
#include "rules/PendingTileManager.h"
#include "rules/Placement.h"
#include "rules/bot/Bot.h"
#include "rules/fast/FastBoard.h"
#include "rules/fast/ShapeMasks.h"
#include "tools/brovik/sim/SimGame.h"
#include "tools/brovik/sim/SimRunner.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

// Boards met in real play: every 5th position of a few greedy games.
const std::vector<rules::bot::BotView>& playedViews() {
    static const std::vector<rules::bot::BotView> views = [] {
        std::vector<rules::bot::BotView> list;
        const auto bot = rules::bot::makeBot(rules::bot::BotKind::Greedy);
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SimGame game(seed % 2 == 0 ? rules::GameMode::Bomb : rules::GameMode::Classic, seed);
            for (int move = 0; move < 400 && !game.isGameOver(); ++move) {
                const rules::bot::BotView view = game.view();
                if (move % 5 == 0) {
                    list.push_back(view);
                }
                const auto choice = bot->chooseMove(view);
                if (!choice || !game.drop(*choice).placed) {
                    break;
                }
            }
        }
        return list;
    }();
    return views;
}

// The same placement questions for both fit tests: a played board, a shape, an anchor cell.
struct FitQuestion {
    rules::fast::CellMask filled;
    const BrovikPendingTile* shape;
    int cell;
};

const std::vector<FitQuestion>& fitQuestions() {
    static const std::vector<FitQuestion> questions = [] {
        std::vector<FitQuestion> list;
        std::mt19937 random(5);
        std::vector<const BrovikPendingTile*> shapes;
        for (const auto& group : benchCatalogue().groups()) {
            for (const BrovikPendingTile& tile : group) {
                shapes.push_back(&tile);
            }
        }
        for (const rules::bot::BotView& view : playedViews()) {
            for (int k = 0; k < 16; ++k) {
                list.push_back(
                    {view.board.filled, shapes[random() % shapes.size()], int(random() % 64)});
            }
        }
        return list;
    }();
    return questions;
}

void BM_FitTestGameRules(benchmark::State& state) {
    const auto& questions = fitQuestions();
    // One board per question, set up before the clock runs.
    std::vector<std::unique_ptr<rules::PlainBoard>> boards;
    std::vector<rules::PiecePlacement> pieces;
    for (const FitQuestion& q : questions) {
        auto& plain = boards.emplace_back(std::make_unique<rules::PlainBoard>());
        for (int c = 0; c < 64; ++c) {
            plain->board().cell(c).isFilled = ((q.filled >> c) & 1) != 0;
        }
        pieces.push_back(rules::PiecePlacement::fromShape(q.shape));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const FitQuestion& q = questions[i];
        rules::Board& board = boards[i]->board();
        // As the game asks it: marks cleared, then the test.
        rules::resetTipsTiles(board);
        benchmark::DoNotOptimize(
            rules::matchTileByRowAndCol(board, pieces[i], q.cell / 8, q.cell % 8));
        i = (i + 1) % questions.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FitTestGameRules);

void BM_FitTestFast(benchmark::State& state) {
    const auto& questions = fitQuestions();
    std::vector<const rules::fast::ShapeMasks*> masks;
    for (const FitQuestion& q : questions) {
        masks.push_back(&rules::fast::shapeMasks(*q.shape));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const FitQuestion& q = questions[i];
        benchmark::DoNotOptimize(rules::fast::fits(q.filled, *masks[i], q.cell));
        i = (i + 1) % questions.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FitTestFast);

void BM_BotMove(benchmark::State& state, rules::bot::BotKind kind) {
    const auto bot = rules::bot::makeBot(kind);
    const auto& views = playedViews();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bot->chooseMove(views[i]));
        i = (i + 1) % views.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_BotMove, greedy, rules::bot::BotKind::Greedy);
BENCHMARK_CAPTURE(BM_BotMove, search, rules::bot::BotKind::Search);

// Whole games through the game's drop sequence, as brovik sim plays them; the argument is
// the number of threads (1 and every core), so games/s of the two give the scaling.
void BM_SimGames(benchmark::State& state, rules::GameMode mode, rules::bot::BotKind kind,
                 int games) {
    SimRun run;
    run.mode = mode;
    run.bot = kind;
    run.count = static_cast<std::uint64_t>(games);
    run.jobs = static_cast<int>(state.range(0));
    std::uint64_t played = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(runSim(run, nullptr, {}));
        played += run.count;
        ++run.seed;
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
}
const int kCores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
BENCHMARK_CAPTURE(BM_SimGames, classicGreedy, rules::GameMode::Classic, rules::bot::BotKind::Greedy,
                  300)
    ->Arg(1)
    ->Arg(kCores)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimGames, bombSearch, rules::GameMode::Bomb, rules::bot::BotKind::Search, 30)
    ->Arg(1)
    ->Arg(kCores)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
