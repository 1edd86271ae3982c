// A game killed right before and right after every write it makes to its store
// (helpers/CrashGame.cpp), in both modes, on a store that already holds a best score and a
// saved game one drop from its end: every resume must find the last committed state or the one
// that was being written, the best score never goes down and the finished game's score is
// never lost.

#include "rules/PendingTileManager.h"
#include "rules/records/PlayerRecords.h"
#include "support/TempDir.h"

#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using rules::GameRecords;

constexpr int kSavedScore = 20000;
constexpr int kBest = 15000;
constexpr int kFinalScore = kSavedScore + 10; // the drop of a single block
// Drop the single block on the free cell (0, 1), then let the game over and its overlay run.
constexpr const char* kScript = "0 0 1\nwait 5\n";

// The saved game: a chequer board where no two free cells touch, the single block and two
// 2 x 2 squares waiting. After the block's drop no piece of two or more blocks fits anywhere.
void writeStartingStore(const fs::path& file) {
    GameRecords records;
    records.playerData.setMaxScore(kBest);
    records.playerData.setBombMaxScore(kBest);
    for (int i = 0; i < 64; ++i) {
        const bool filled = (i / 8 + i % 8) % 2 == 0;
        records.playerMatrixData.setCell(i, filled ? 3 : -1);
        if (filled) {
            records.playerBombMatrixData.setBlockCell(i, 3);
        } else {
            records.playerBombMatrixData.setEmptyCell(i);
        }
    }
    records.playerMatrixData.setScore(kSavedScore);
    records.playerBombMatrixData.setScore(kSavedScore);
    const int pieces[3][2] = {{0, 0}, {6, 0}, {6, 0}};
    for (int slot = 0; slot < 3; ++slot) {
        records.playerMatrixData.setPiece(slot, pieces[slot][0], pieces[slot][1]);
        records.playerBombMatrixData.setPiece(slot, pieces[slot][0], pieces[slot][1]);
    }
    auto store = eng::SettingsStore::open(file);
    store->setDataForKey(GameRecords::kPlayerKey, records.playerData.bytes());
    store->setDataForKey(GameRecords::kMatrixKey, records.playerMatrixData.bytes());
    store->setDataForKey(GameRecords::kBombMatrixKey, records.playerBombMatrixData.bytes());
    store->flush();
    ASSERT_FALSE(store->lastFlushFailed());
}

// The committed states a resume may find, in the order the game writes them.
enum class Stage { Saved, Dropped, Over };

const char* stageName(Stage stage) {
    switch (stage) {
    case Stage::Saved:
        return "the saved game";
    case Stage::Dropped:
        return "the game after the drop";
    case Stage::Over:
        return "the finished game";
    }
    return "?";
}

struct Resumed {
    bool ok = false;
    Stage stage = Stage::Saved;
    std::string problem;
};

// What a launch after the crash finds in the store, checked through.
Resumed resume(const fs::path& file, bool bomb, PendingTileManager& catalogue) {
    Resumed resumed;
    auto store = eng::SettingsStore::open(file);
    if (store->recoveredFromDamage() || !store->health().saving()) {
        resumed.problem = "the store did not open cleanly";
        return resumed;
    }
    GameRecords records;
    for (const auto& [key, assign] :
         {std::pair<const char*, std::function<void(const std::vector<std::uint8_t>&)>>{
              GameRecords::kPlayerKey, [&](const auto& b) { records.playerData.assignBlob(b); }},
          {GameRecords::kMatrixKey, [&](const auto& b) { records.playerMatrixData.assignBlob(b); }},
          {GameRecords::kBombMatrixKey,
           [&](const auto& b) { records.playerBombMatrixData.assignBlob(b); }}}) {
        const auto blob = store->getDataForKey(key);
        if (!blob) {
            resumed.problem = std::string(key) + " is missing";
            return resumed;
        }
        assign(*blob);
    }
    const int best = bomb ? records.playerData.bombMaxScore() : records.playerData.maxScore();
    const bool saved = bomb ? records.validBombMatrixData() : records.validMatrixData();
    const int score =
        bomb ? records.playerBombMatrixData.score() : records.playerMatrixData.score();
    if (best < kBest) {
        resumed.problem = "the best score went down to " + std::to_string(best);
        return resumed;
    }
    if (!saved) {
        if (best != kFinalScore) {
            resumed.problem =
                "the finished game's score is lost: no saved game, best " + std::to_string(best);
            return resumed;
        }
        resumed.stage = Stage::Over;
        resumed.ok = true;
        return resumed;
    }
    for (int slot = 0; slot < 3; ++slot) {
        const int group = bomb ? records.playerBombMatrixData.pieceGroup(slot)
                               : records.playerMatrixData.pieceGroup(slot);
        const int index = bomb ? records.playerBombMatrixData.pieceIndex(slot)
                               : records.playerMatrixData.pieceIndex(slot);
        if (catalogue.getTiles(group, index) == nullptr) {
            resumed.problem = "a waiting piece is torn";
            return resumed;
        }
    }
    const int dropCell =
        bomb ? records.playerBombMatrixData.cellValue(1) : records.playerMatrixData.cell(1);
    if (score == kSavedScore && dropCell == -1 && best == kBest) {
        resumed.stage = Stage::Saved;
    } else if (score == kFinalScore && dropCell >= 0) {
        resumed.stage = Stage::Dropped; // the best may already count it
    } else {
        resumed.problem = "a mixed state: score " + std::to_string(score) + ", cell " +
                          std::to_string(dropCell) + ", best " + std::to_string(best);
        return resumed;
    }
    resumed.ok = true;
    return resumed;
}

// Runs the crash game once; its waitpid status.
int runGame(const fs::path& dir, const char* mode, long killAt, const char* when,
            const fs::path& countFile) {
    std::string program = BROVIK_CRASH_GAME;
    std::string dirArg = dir.string();
    std::string modeArg = mode;
    std::string killArg = std::to_string(killAt);
    std::string whenArg = when;
    std::string script = kScript;
    std::string countArg = countFile.string();
    char* argv[] = {program.data(), dirArg.data(), modeArg.data(),  killArg.data(),
                    whenArg.data(), script.data(), countArg.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

class CrashConsistency : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { setenv("BROVIK_RESOURCE_ROOT", BROVIK_SOURCE_DIR, 1); }
    TempDir dir_;
};

TEST_P(CrashConsistency, EveryKillAtAWriteResumesACommittedState) {
    const char* mode = GetParam();
    const bool bomb = std::string(mode) == "bomb";
    PendingTileManager catalogue;
    catalogue.build();

    // The whole game once, counting its writes: it must end with the new best.
    const fs::path whole = dir_.path() / "whole";
    writeStartingStore(whole / "settings.db");
    const fs::path countFile = dir_.path() / "count";
    const int status = runGame(whole, mode, 0, "before", countFile);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    long calls = 0;
    std::ifstream(countFile) >> calls;
    ASSERT_GT(calls, 0);
    const Resumed finished = resume(whole / "settings.db", bomb, catalogue);
    ASSERT_TRUE(finished.ok) << finished.problem;
    ASSERT_EQ(finished.stage, Stage::Over) << "the script must finish the game";

    Stage last = Stage::Saved;
    int seen[3] = {0, 0, 0};
    for (long n = 1; n <= calls; ++n) {
        for (const char* when : {"before", "after"}) {
            SCOPED_TRACE(std::string("killed ") + when + " write-side call " + std::to_string(n) +
                         " of " + std::to_string(calls));
            const fs::path run = dir_.path() / ("run-" + std::to_string(n) + when);
            writeStartingStore(run / "settings.db");
            const int killed = runGame(run, mode, n, when, countFile);
            EXPECT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << killed;
            const Resumed resumed = resume(run / "settings.db", bomb, catalogue);
            EXPECT_TRUE(resumed.ok) << resumed.problem;
            if (resumed.ok) {
                EXPECT_GE(resumed.stage, last)
                    << stageName(resumed.stage) << " after " << stageName(last);
                last = resumed.stage;
                ++seen[static_cast<int>(resumed.stage)];
            }
            fs::remove_all(run);
        }
    }
    EXPECT_GT(seen[static_cast<int>(Stage::Dropped)], 0) << "some kill came after the drop";
    EXPECT_GT(seen[static_cast<int>(Stage::Over)], 0) << "some kill came after the game over";
}

INSTANTIATE_TEST_SUITE_P(BothModes, CrashConsistency, testing::Values("classic", "bomb"));

} // namespace
