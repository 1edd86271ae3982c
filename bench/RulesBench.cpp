// Speed of the puzzle rules on the plain board: the fit test, the no-fit test of the
// game-over check, and one whole drop including saving the records to the settings store.
#include "BenchCatalogue.h"
#include "rules/GameOver.h"
#include "rules/PendingTileManager.h"
#include "rules/Placement.h"
#include "rules/game/Game.h"
#include "rules/records/PlayerRecords.h"
#include "services/manager/SettingsRecordStore.h"
#include "util/TempFolder.h"

#include "engine/storage/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

rules::PiecePlacement shape(int group, int index) {
    return rules::PiecePlacement::fromShape(benchCatalogue().getTiles(group, index));
}

void fillExcept(rules::Board& board, const std::string& holes) {
    for (int i = 0; i < 64; ++i) {
        const bool hole = holes[static_cast<std::size_t>(i)] == '.';
        board.cell(i).isFilled = !hole;
        board.cell(i).setMyColor(hole ? -1 : 3);
    }
}

void BM_FitTest(benchmark::State& state) {
    rules::PlainBoard plain;
    const rules::PiecePlacement square = shape(8, 0);
    for (auto _ : state) {
        rules::resetTipsTiles(plain.board());
        benchmark::DoNotOptimize(rules::matchTileByRowAndCol(plain.board(), square, 3, 3));
    }
}
BENCHMARK(BM_FitTest);

// The worst case of the game-over test: three pieces that fit nowhere on a board with
// scattered holes, so every one of the 64 positions is tried for each piece.
void BM_NoMatchTilesNearlyFull(benchmark::State& state) {
    rules::PlainBoard plain;
    fillExcept(plain.board(), ".#######"
                              "#.######"
                              "##.#####"
                              "###.####"
                              "####.###"
                              "#####.##"
                              ".#######"
                              "######.#");
    const rules::PiecePlacement a = shape(6, 0);
    const rules::PiecePlacement b = shape(8, 0);
    const rules::PiecePlacement c = shape(11, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(rules::noMatchTiles(plain.board(), a));
        benchmark::DoNotOptimize(rules::noMatchTiles(plain.board(), b));
        benchmark::DoNotOptimize(rules::noMatchTiles(plain.board(), c));
    }
}
BENCHMARK(BM_NoMatchTilesNearlyFull);

// One drop as the game makes it: commit, line check and scoring, the game-over test, then
// the record written and all three records stored and flushed to the SQLite store.
void BM_FullDropWithSave(benchmark::State& state) {
    const TempFolder folder("brovik-bench");
    const std::filesystem::path& dir = folder.path();
    {
        auto settings = eng::SettingsStore::open(dir / "settings.db");
        SettingsRecordStore store(*settings);
        rules::GameRecords records;
        std::srand(7);
        rules::Game game(rules::GameMode::Classic, benchCatalogue());
        game.restart();
        int cell = 0;
        for (auto _ : state) {
            if (game.isGameOver()) {
                game.restart();
            }
            // Try cells in turn so that the board fills, clears and ends now and then.
            bool placed = false;
            for (int tries = 0; tries < 64 && !placed; ++tries) {
                cell = (cell + 7) % 64;
                placed = game.dropAndTest(0, cell / 8, cell % 8).placed;
            }
            game.save(records, store);
        }
    }
}
BENCHMARK(BM_FullDropWithSave);

} // namespace

BENCHMARK_MAIN();
