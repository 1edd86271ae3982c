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
#include <sqlite3.h>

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

constexpr int kLoggedBest = kBest + 1; // the commit that only the damaged store's log holds

fs::path withSuffix(const fs::path& path, const char* suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

void setFormatByte(const fs::path& file, char value) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(47); // the low byte of the schema format number
    out.put(value);
}

// The starting store, then one more commit (a best of kLoggedBest) left in its log, not
// folded into the file, and the file's format byte damaged: SQLite calls it "unsupported
// file format".
void writeDamagedStoreWithLog(const fs::path& file) {
    writeStartingStore(file);
    GameRecords records;
    records.playerData.setMaxScore(kLoggedBest);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_stmt* update = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE settings SET value = ?1 WHERE key = 'data'", -1,
                                 &update, nullptr),
              SQLITE_OK);
    const auto bytes = records.playerData.bytes();
    sqlite3_bind_blob(update, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
    sqlite3_finalize(update);
    sqlite3_close(db);
    ASSERT_GT(fs::file_size(withSuffix(file, "-wal")), 0u) << "the commit stays in the log";
    setFormatByte(file, 5);
}

// The best score the set-aside copy holds once its format byte is mended, read with its log.
int setAsideBest(const fs::path& setAside, const fs::path& scratch) {
    fs::create_directories(scratch);
    const fs::path copy = scratch / "copy.db";
    fs::copy_file(setAside, copy);
    if (fs::exists(withSuffix(setAside, "-wal"))) {
        fs::copy_file(withSuffix(setAside, "-wal"), withSuffix(copy, "-wal"));
    }
    setFormatByte(copy, 4);
    const auto store = eng::SettingsStore::open(copy);
    const auto blob = store->getDataForKey(GameRecords::kPlayerKey);
    GameRecords records;
    if (blob) {
        records.playerData.assignBlob(*blob);
    }
    return blob ? records.playerData.maxScore() : -1;
}

// A damaged store that is set aside while the game is killed at any of its writes (the
// renames and the marker of the set-aside among them): the next start finds one set-aside
// copy, whole with its log and so its last commit, and a fresh store with no log of the
// damaged one beside it.
TEST(CrashConsistencySetAside, EveryKillLeavesTheSetAsideCopyWholeAndNoLogBehind) {
    setenv("BROVIK_RESOURCE_ROOT", BROVIK_SOURCE_DIR, 1);
    eng::SettingsStore::setLogSink([](const std::string&) {});
    TempDir dir;
    const fs::path whole = dir.path() / "whole";
    writeDamagedStoreWithLog(whole / "settings.db");
    const fs::path countFile = dir.path() / "count";
    const int status = runGame(whole, "classic", 0, "before", countFile);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    long calls = 0;
    std::ifstream(countFile) >> calls;
    ASSERT_GT(calls, 0);
    ASSERT_EQ(setAsideBest(whole / "settings.db.corrupt-1", dir.path() / "check-whole"),
              kLoggedBest);

    for (long n = 1; n <= calls; ++n) {
        for (const char* when : {"before", "after"}) {
            SCOPED_TRACE(std::string("killed ") + when + " write-side call " + std::to_string(n) +
                         " of " + std::to_string(calls));
            const fs::path run = dir.path() / ("run-" + std::to_string(n) + when);
            const fs::path file = run / "settings.db";
            writeDamagedStoreWithLog(file);
            const int killed = runGame(run, "classic", n, when, countFile);
            EXPECT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << killed;
            {
                const auto store = eng::SettingsStore::open(file);
                EXPECT_TRUE(store->isPersistent());
                EXPECT_TRUE(store->health().saving()) << store->health().detail;
                const auto blob = store->getDataForKey(GameRecords::kPlayerKey);
                GameRecords records;
                if (blob) {
                    records.playerData.assignBlob(*blob);
                }
                EXPECT_LT(records.playerData.maxScore(), kBest)
                    << "the fresh store holds nothing of the damaged one";
            }
            EXPECT_FALSE(fs::exists(withSuffix(file, ".corrupt-2")));
            EXPECT_FALSE(fs::exists(withSuffix(file, ".corrupt-1.moving")));
            EXPECT_EQ(setAsideBest(withSuffix(file, ".corrupt-1"), run / "check"), kLoggedBest)
                << "the set-aside copy keeps its last commit";
            fs::remove_all(run);
        }
    }
}

} // namespace
