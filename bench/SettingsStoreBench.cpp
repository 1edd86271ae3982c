// The settings store as the game uses it: one saved drop (the three records written and
// flushed), and opening a store of the game's size (the integrity check, reading every value)
// as a launch does.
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

namespace fs = std::filesystem;

// A store in `dir` holding what a played game leaves: the three records and the integer
// settings.
void makeGameSizedStore(const fs::path& dir) {
    auto store = eng::SettingsStore::open(dir / "settings.db");
    rules::GameRecords records;
    records.playerData.setMaxScore(12000);
    for (int i = 0; i < 64; i += 3) {
        records.playerMatrixData.setCell(i, i % 9);
        records.playerBombMatrixData.setBlockCell(i, i % 9);
    }
    SettingsRecordStore link(*store);
    records.saveData(link);
    for (const char* key : {"soundeffect", "soundmusic", "playTimes", "rate", "cancelRate",
                            "signinyear", "signinmonth", "signinday", "signinweek"}) {
        store->setIntegerForKey(key, 1);
    }
    store->flush();
}

void SavedDrop(benchmark::State& state) {
    const TempFolder folder("brovik-bench");
    const fs::path& dir = folder.path();
    makeGameSizedStore(dir);
    auto store = eng::SettingsStore::open(dir / "settings.db");
    SettingsRecordStore link(*store);
    rules::GameRecords records;
    records.loadData(link);
    int score = 0;
    for (auto _ : state) {
        // A drop: a cell and the score change, then every record is stored and flushed.
        score += 10;
        records.playerMatrixData.setCell(score % 64, score % 9);
        records.playerMatrixData.setScore(score);
        records.saveData(link);
    }
    store.reset();
}
BENCHMARK(SavedDrop);

void StoreOpen(benchmark::State& state) {
    const TempFolder folder("brovik-bench");
    const fs::path& dir = folder.path();
    makeGameSizedStore(dir);
    for (auto _ : state) {
        auto store = eng::SettingsStore::open(dir / "settings.db");
        SettingsRecordStore link(*store);
        rules::GameRecords records;
        records.loadData(link);
        benchmark::DoNotOptimize(records.playerData.maxScore());
    }
}
BENCHMARK(StoreOpen);

} // namespace

BENCHMARK_MAIN();
