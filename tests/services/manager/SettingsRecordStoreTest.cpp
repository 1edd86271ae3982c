/*
 * Runs the game records through a settings-backed store and compares raw bytes. One test saves,
 * closes and reopens the same file, so what it loads has been on disk; the other loads where no
 * usable record is stored and expects what a newly constructed record holds.
 */
#include "services/manager/SettingsRecordStore.h"

#include "rules/records/PlayerRecords.h"
#include "support/TempDir.h"

#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A span has no == of its own, so the bytes are copied into vectors, which EXPECT_EQ can compare
// and print.
Bytes toBytes(std::span<const std::uint8_t> s) {
    return Bytes(s.begin(), s.end());
}

// A fresh directory per test, removed afterwards.
class SettingsRecordStoreTest : public ::testing::Test {
protected:
    fs::path file() const { return dir_.path() / "settings.sqlite"; }

    TempDir dir_;
};

TEST_F(SettingsRecordStoreTest, RecordsSavedBeforeARelaunchLoadBackByteForByte) {
    rules::GameRecords saved;
    // All three records get changed values, since comparing untouched ones would pass even if
    // loading did nothing.
    saved.playerData.setGameTimes(4);
    saved.playerData.setMaxScore(2310);
    saved.playerData.setBombMaxScore(880);
    saved.playerMatrixData.setCell(0, 3);
    saved.playerMatrixData.setCell(63, 8);
    saved.playerMatrixData.setScore(415);
    saved.playerMatrixData.setPiece(2, 10, 3);
    saved.playerBombMatrixData.setBombCell(17, 3);
    saved.playerBombMatrixData.setBlockCell(18, 0);
    saved.playerBombMatrixData.setScore(95);
    saved.playerBombMatrixData.setQuietMoveCount(2);
    saved.playerBombMatrixData.setPiece(0, 11, 0);
    {
        // The inner scope closes the first store before the file is opened again below; the record
        // store, declared later, goes first and so does not outlive the settings it was given.
        const auto settings = eng::SettingsStore::open(file());
        // A store that is not persistent would leave nothing to load back, so that case is ruled
        // out here and again after reopening.
        ASSERT_TRUE(settings->isPersistent());
        SettingsRecordStore store(*settings);
        saved.saveData(store);
        ASSERT_FALSE(settings->lastFlushFailed());
    }

    const auto settings = eng::SettingsStore::open(file());
    ASSERT_TRUE(settings->isPersistent());
    EXPECT_FALSE(settings->recoveredFromDamage());
    SettingsRecordStore store(*settings);
    rules::GameRecords loaded;
    loaded.loadData(store);
    EXPECT_EQ(toBytes(loaded.playerData.bytes()), toBytes(saved.playerData.bytes()));
    EXPECT_EQ(toBytes(loaded.playerMatrixData.bytes()), toBytes(saved.playerMatrixData.bytes()));
    EXPECT_EQ(toBytes(loaded.playerBombMatrixData.bytes()),
              toBytes(saved.playerBombMatrixData.bytes()));
    EXPECT_TRUE(loaded.playerBombMatrixData.cellIsBomb(17));
}

TEST_F(SettingsRecordStoreTest, AFirstLaunchKeepsTheDefaults) {
    const auto settings = eng::SettingsStore::open(file());
    SettingsRecordStore store(*settings);
    // Another setting under a record key is not a blob: the record keeps its defaults.
    settings->setIntegerForKey("data", 5);
    settings->flush();
    rules::GameRecords loaded;
    loaded.loadData(store);
    const rules::GameRecords defaults;
    EXPECT_EQ(toBytes(loaded.playerData.bytes()), toBytes(defaults.playerData.bytes()));
    EXPECT_EQ(toBytes(loaded.playerMatrixData.bytes()), toBytes(defaults.playerMatrixData.bytes()));
    EXPECT_EQ(toBytes(loaded.playerBombMatrixData.bytes()),
              toBytes(defaults.playerBombMatrixData.bytes()));
    EXPECT_FALSE(loaded.validMatrixData());
    EXPECT_FALSE(loaded.validBombMatrixData());
}

} // namespace
