/*
 * Pins the byte layout of the three stored records and the load, save, count, best score and reset
 * operations of GameRecords. Layout tests call the setters, take bytes() and compare them with a
 * blob built by hand at fixed offsets, so a moved field shows up even if setter and getter still
 * agree. Storage tests pass an in-memory store whose blobs, event list and flush count show what
 * was read or written and in which order. Each test, or each pass of its loop, builds its own
 * store and records, so nothing depends on the order in which tests run.
 */
#include "rules/records/PlayerRecords.h"

#include "../MemoryRecordStore.h"
#include "rules/Board.h"
#include "rules/records/SavedGame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using rules::GameRecords;
using Bytes = std::vector<std::uint8_t>;

// Copies the view into a vector, because std::span has no operator== and the tests compare whole
// records at once.
Bytes toBytes(std::span<const std::uint8_t> s) {
    return Bytes(s.begin(), s.end());
}

// The stored defaults, built byte by byte.
Bytes defaultPlayerBytes() {
    // Four 32-bit ints, all 0: the three counters at offsets 0, 4 and 8 and the reserved int at
    // 12.
    return Bytes(16, 0);
}

Bytes defaultMatrixBytes() {
    // 64 cells of 4 bytes take 256 bytes, the score takes 4 more, and three pieces of two ints
    // take 24, which makes 284.
    Bytes b(284, 0);
    for (std::size_t i = 0; i < 256; ++i) {
        // Four 0xFF bytes are -1 in two's complement, the value of an empty cell. The loop stops
        // at 256 so that score and pieces stay 0.
        b[i] = 0xFF;
    }
    return b;
}

Bytes defaultBombBytes() {
    // 64 cells of three ints take 768 bytes, score and quiet move counter take 8, and the three
    // pieces take 24, which makes 800.
    Bytes b(800, 0);
    for (std::size_t cell = 0; cell < 64; ++cell) {
        for (std::size_t i = 0; i < 4; ++i) {
            // Only the first int of a triple defaults to -1; the flag and the count behind it stay
            // 0. Cell 10, for example, has 0xFF in bytes 120 to 123 and 0 in bytes 124 to 131.
            b[12 * cell + i] = 0xFF;
        }
    }
    return b;
}

// Records that differ from the defaults in every record.
GameRecords busyRecords() {
    // Every call builds an equal, independent set, so a test can change one and use a second call
    // as the untouched reference.
    GameRecords r;
    r.playerData.setGameTimes(3);
    r.playerData.setMaxScore(1200);
    r.playerData.setBombMaxScore(450);
    r.playerMatrixData.setCell(9, 4);
    r.playerMatrixData.setScore(77);
    r.playerMatrixData.setPiece(1, 7, 2);
    r.playerBombMatrixData.setBombCell(20, 6);
    r.playerBombMatrixData.setBlockCell(21, 2);
    r.playerBombMatrixData.setScore(88);
    r.playerBombMatrixData.setQuietMoveCount(3);
    r.playerBombMatrixData.setPiece(2, 10, 1);
    return r;
}

TEST(PlayerRecordsTest, DefaultsAreTheStoredDefaultBytes) {
    const GameRecords r;
    EXPECT_EQ(toBytes(r.playerData.bytes()), defaultPlayerBytes());
    EXPECT_EQ(toBytes(r.playerMatrixData.bytes()), defaultMatrixBytes());
    EXPECT_EQ(toBytes(r.playerBombMatrixData.bytes()), defaultBombBytes());
    // All cells are -1 and both scores are 0, so a fresh set holds no game in either mode.
    EXPECT_FALSE(r.validMatrixData());
    EXPECT_FALSE(r.validBombMatrixData());
}

TEST(PlayerRecordsTest, PlayerDataFieldsAreLittleEndianAtOffsets0To12) {
    rules::PlayerData d;
    // Four different bytes make the order visible: the lowest, 0x04, has to come first.
    d.setGameTimes(0x01020304);
    // A negative number checks that the sign survives: -2 is 0xFFFFFFFE, stored as FE FF FF FF.
    d.setMaxScore(-2);
    d.setBombMaxScore(70000); // 0x00011170
    const Bytes expected = {0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF,
                            0x70, 0x11, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(toBytes(d.bytes()), expected);
    EXPECT_EQ(d.gameTimes(), 0x01020304);
    EXPECT_EQ(d.maxScore(), -2);
    EXPECT_EQ(d.bombMaxScore(), 70000);
    EXPECT_EQ(d.reserved(), 0);
}

TEST(PlayerRecordsTest, ClassicRecordCellsScoreAndPiecesSitAtTheirOffsets) {
    rules::PlayerMatrixData m;
    m.setCell(0, 5);
    // Row 2, column 5 is cell 21, so its int starts at byte 84. The four distinct bytes of the
    // value are looked up one by one at the end of the test.
    m.setCell(2 * 8 + 5, 0x0A0B0C0D);
    m.setCell(63, 8);
    m.setScore(123456);
    m.setPiece(0, 3, 1);
    m.setPiece(1, 8, 0);
    m.setPiece(2, 11, 0);

    Bytes expected = defaultMatrixBytes();
    putInt(expected, 0, 5);
    putInt(expected, 4 * (2 * 8 + 5), 0x0A0B0C0D);
    putInt(expected, 252, 8);
    putInt(expected, 256, 123456);
    // Slot k holds its group at 260 + 8k and its index 4 bytes later, so slot 2 lies at 276 and
    // 280.
    putInt(expected, 260, 3);
    putInt(expected, 264, 1);
    putInt(expected, 268, 8);
    putInt(expected, 272, 0);
    putInt(expected, 276, 11);
    putInt(expected, 280, 0);
    EXPECT_EQ(toBytes(m.bytes()), expected);
    // Looks at single bytes without going through putInt, so a byte order mistake shared by helper
    // and record would still be noticed.
    EXPECT_EQ(m.bytes()[84], 0x0D);
    EXPECT_EQ(m.bytes()[87], 0x0A);
}

TEST(PlayerRecordsTest, BombRecordCellTriplesScoreCounterAndPiecesSitAtTheirOffsets) {
    rules::PlayerBombMatrixData m;
    // The last cell checks that the triples end right before the score: 12 * 63 + 12 is 768.
    m.setBombCell(63, 3);
    m.setBlockCell(10, 5);
    m.setScore(0x00ABCDEF);
    m.setQuietMoveCount(4);
    m.setPiece(0, 9, 3);
    m.setPiece(1, 1, 1);
    m.setPiece(2, 10, 2);

    Bytes expected = defaultBombBytes();
    // A bomb fills its whole triple: the value 12, the flag 1 and then its count.
    putInt(expected, 12 * 63, 12);
    putInt(expected, 12 * 63 + 4, 1);
    putInt(expected, 12 * 63 + 8, 3);
    putInt(expected, 12 * 10, 5); // a block writes its value only
    putInt(expected, 768, 0x00ABCDEF);
    putInt(expected, 772, 4);
    putInt(expected, 776, 9);
    putInt(expected, 780, 3);
    putInt(expected, 784, 1);
    putInt(expected, 788, 1);
    putInt(expected, 792, 10);
    putInt(expected, 796, 2);
    EXPECT_EQ(toBytes(m.bytes()), expected);
    // 0x00ABCDEF is stored as EF CD AB 00, which puts EF at 768 and AB two bytes later.
    EXPECT_EQ(m.bytes()[768], 0xEF);
    EXPECT_EQ(m.bytes()[770], 0xAB);
}

TEST(PlayerRecordsTest, LoadReadsTheThreeKeysInOrderAndKeepsRecordsOfMissingOrEmptyBlobs) {
    // A missing key and an empty blob have to act alike: the record keeps what it held. A blob
    // with even a few bytes replaces the whole record, as the next test shows.
    for (const bool emptyBlobs : {false, true}) {
        SCOPED_TRACE(emptyBlobs ? "empty blobs" : "no keys");
        MemoryRecordStore store;
        if (emptyBlobs) {
            store.blobs["data"] = {};
            store.blobs["matrixdata"] = {};
            store.blobs["bombmatrixdata"] = {};
        }
        GameRecords r = busyRecords();
        const GameRecords before = busyRecords();
        r.loadData(store);
        // Comparing the full event list also shows that loading neither writes nor flushes.
        EXPECT_EQ(store.events, (std::vector<std::string>{"read data", "read matrixdata",
                                                          "read bombmatrixdata"}));
        EXPECT_EQ(toBytes(r.playerData.bytes()), toBytes(before.playerData.bytes()));
        EXPECT_EQ(toBytes(r.playerMatrixData.bytes()), toBytes(before.playerMatrixData.bytes()));
        EXPECT_EQ(toBytes(r.playerBombMatrixData.bytes()),
                  toBytes(before.playerBombMatrixData.bytes()));
    }
}

TEST(PlayerRecordsTest, ShortBlobsFillTheFirstBytesAndZeroTheRest) {
    MemoryRecordStore store;
    // The second int has only its two low bytes, 34 12. The missing upper bytes count as 0, which
    // gives 0x1234.
    store.blobs["data"] = {0x01, 0x00, 0x00, 0x00, 0x34, 0x12}; // gameTimes 1, maxScore half
    store.blobs["matrixdata"] = {0x05, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00};
    // Twelve bytes are exactly one triple, so cell 0 is a bomb with count 3 and everything after
    // it is zero.
    store.blobs["bombmatrixdata"] = {12, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0};
    GameRecords r = busyRecords(); // earlier contents must not survive
    r.loadData(store);

    EXPECT_EQ(r.playerData.gameTimes(), 1);
    EXPECT_EQ(r.playerData.maxScore(), 0x1234);
    EXPECT_EQ(r.playerData.bombMaxScore(), 0);

    EXPECT_EQ(r.playerMatrixData.cell(0), 5);
    EXPECT_EQ(r.playerMatrixData.cell(1), 2);
    for (int i = 2; i < 64; ++i) {
        // The filling is 0 and not the default -1, so a cell past the end of the blob is a block
        // of colour 0 and not an empty cell.
        EXPECT_EQ(r.playerMatrixData.cell(i), 0) << "cell " << i;
    }
    EXPECT_EQ(r.playerMatrixData.score(), 0);
    // busyRecords put group 7, index 2 into slot 1, so a 0 here shows that the old piece was
    // overwritten.
    EXPECT_EQ(r.playerMatrixData.pieceGroup(1), 0);
    EXPECT_EQ(r.playerMatrixData.pieceIndex(1), 0);
    EXPECT_TRUE(r.validMatrixData());

    EXPECT_TRUE(r.playerBombMatrixData.cellIsBomb(0));
    EXPECT_EQ(r.playerBombMatrixData.cellBombCount(0), 3);
    EXPECT_EQ(r.playerBombMatrixData.cellValue(1), 0);
    EXPECT_EQ(r.playerBombMatrixData.score(), 0);
    EXPECT_EQ(r.playerBombMatrixData.quietMoveCount(), 0);
    EXPECT_EQ(r.playerBombMatrixData.pieceGroup(2), 0);

    // The classic cells beyond the end of the blob read as blocks of colour 0.
    rules::PlainBoard plain;
    rules::restoreClassicBoard(r.playerMatrixData, plain.board());
    EXPECT_EQ(plain.board().cell(0).myColor, 5);
    EXPECT_EQ(plain.board().cell(1).myColor, 2);
    for (int i = 2; i < 64; ++i) {
        EXPECT_TRUE(plain.board().cell(i).isFilled) << "cell " << i;
        EXPECT_EQ(plain.board().cell(i).myColor, 0) << "cell " << i;
    }
}

TEST(PlayerRecordsTest, LongBlobsAreCutToTheRecordSize) {
    MemoryRecordStore store;
    // Five ints, 1 to 5, for a record that has room for four. The reserved int must therefore read
    // 4, and the 5 is dropped.
    Bytes data(20, 0);
    for (std::size_t i = 0; i < 5; ++i) {
        putInt(data, 4 * i, static_cast<std::int32_t>(i + 1));
    }
    // 16 bytes longer than the record. The nonzero filler makes a shift of the copied range
    // visible, and the score is planted at its usual offset.
    Bytes matrix(300, 0x11);
    putInt(matrix, 256, 640);
    Bytes bomb(900, 0x22);
    putInt(bomb, 772, 2);
    store.blobs["data"] = data;
    store.blobs["matrixdata"] = matrix;
    store.blobs["bombmatrixdata"] = bomb;

    GameRecords r;
    r.loadData(store);
    EXPECT_EQ(toBytes(r.playerData.bytes()), Bytes(data.begin(), data.begin() + 16));
    EXPECT_EQ(r.playerData.reserved(), 4);
    EXPECT_EQ(toBytes(r.playerMatrixData.bytes()), Bytes(matrix.begin(), matrix.begin() + 284));
    EXPECT_EQ(r.playerMatrixData.score(), 640);
    EXPECT_EQ(toBytes(r.playerBombMatrixData.bytes()), Bytes(bomb.begin(), bomb.begin() + 800));
    EXPECT_EQ(r.playerBombMatrixData.quietMoveCount(), 2);
}

TEST(PlayerRecordsTest, SaveWritesAllThreeRecordsWholeThenFlushesOnce) {
    MemoryRecordStore store;
    const GameRecords r = busyRecords();
    r.saveData(store);
    // All three records go out at full size before the single flush.
    EXPECT_EQ(store.events, (std::vector<std::string>{"write data 16", "write matrixdata 284",
                                                      "write bombmatrixdata 800", "flush"}));
    EXPECT_EQ(store.blobs["data"], toBytes(r.playerData.bytes()));
    EXPECT_EQ(store.blobs["matrixdata"], toBytes(r.playerMatrixData.bytes()));
    EXPECT_EQ(store.blobs["bombmatrixdata"], toBytes(r.playerBombMatrixData.bytes()));

    GameRecords reloaded;
    // Loads into default records, so equal bytes can only have come from the store.
    reloaded.loadData(store);
    EXPECT_EQ(toBytes(reloaded.playerBombMatrixData.bytes()),
              toBytes(r.playerBombMatrixData.bytes()));
}

TEST(PlayerRecordsTest, AddGameTimesCountsAndSaves) {
    MemoryRecordStore store;
    GameRecords r;
    r.playerData.setGameTimes(2);
    // The second argument is added to the counter, 2 + 3 = 5, and the call saves by itself: the
    // test never calls saveData.
    r.addGameTimes(store, 3);
    EXPECT_EQ(r.playerData.gameTimes(), 5);
    EXPECT_EQ(store.flushes, 1);
    EXPECT_EQ(intAt(store.blobs["data"], 0), 5);
    r.addGameTimes(store, 1);
    EXPECT_EQ(intAt(store.blobs["data"], 0), 6);
    EXPECT_EQ(store.flushes, 2);
}

// One offer of a score against a best score of 100 in both modes. The flush count is 1 when the
// offer has to be saved and 0 when it must leave the store alone.
struct BestScoreCase {
    const char* name;
    bool bomb;
    int offered;
    int expectedBest;
    int expectedFlushes;
};

TEST(PlayerRecordsTest, BestScoresRiseOnlyWhenStrictlyBeatenAndOnlyThenSave) {
    const BestScoreCase cases[] = {
        {"classic lower", false, 99, 100, 0},   {"classic equal", false, 100, 100, 0},
        {"classic higher", false, 101, 101, 1}, {"bomb lower", true, 99, 100, 0},
        {"bomb equal", true, 100, 100, 0},      {"bomb higher", true, 101, 101, 1},
    };
    for (const BestScoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryRecordStore store;
        GameRecords r;
        r.playerData.setMaxScore(100);
        r.playerData.setBombMaxScore(100);
        if (c.bomb) {
            r.setBombGameMaxScore(store, c.offered);
        } else {
            r.setGameMaxScore(store, c.offered);
        }
        EXPECT_EQ(c.bomb ? r.playerData.bombMaxScore() : r.playerData.maxScore(), c.expectedBest);
        // The best score of the other mode must stay at 100, since the two are kept apart.
        EXPECT_EQ(c.bomb ? r.playerData.maxScore() : r.playerData.bombMaxScore(), 100);
        EXPECT_EQ(store.flushes, c.expectedFlushes);
        if (c.expectedFlushes > 0) {
            // Within the data blob the bomb best score starts at byte 8 and the classic one at
            // byte 4.
            EXPECT_EQ(intAt(store.blobs["data"], c.bomb ? 8 : 4), c.expectedBest);
        } else {
            // Without a new best the store must not be touched at all, which is stricter than
            // seeing no flush.
            EXPECT_TRUE(store.events.empty());
        }
    }
}

// setUp makes the same change to the classic and the bomb record of a default set, so one row
// checks both validity rules.
struct ValidCase {
    const char* name;
    std::function<void(GameRecords&)> setUp;
    bool classicValid;
    bool bombValid;
};

TEST(PlayerRecordsTest, ARecordHoldsAGameWhenItsScoreIsPositiveOrACellIsNotEmpty) {
    const ValidCase cases[] = {
        {"defaults", [](GameRecords&) {}, false, false},
        {"score 1",
         [](GameRecords& r) {
             r.playerMatrixData.setScore(1);
             r.playerBombMatrixData.setScore(1);
         },
         true, true},
        {"negative score",
         [](GameRecords& r) {
             // Only a score above 0 counts. With every cell still empty, -5 leaves the record
             // without a game.
             r.playerMatrixData.setScore(-5);
             r.playerBombMatrixData.setScore(-5);
         },
         false, false},
        {"last cell colour 0",
         [](GameRecords& r) {
             // Colour 0 is a block, not an empty cell, and using index 63 checks that the search
             // reaches the last cell.
             r.playerMatrixData.setCell(63, 0);
             r.playerBombMatrixData.setBlockCell(63, 0);
         },
         true, true},
        {"damaged cell -2",
         [](GameRecords& r) {
             // Empty means exactly -1 here, so another negative value still makes the record hold
             // a game.
             r.playerMatrixData.setCell(0, -2);
             r.playerBombMatrixData.setBlockCell(0, -2);
         },
         true, true},
        {"pieces only",
         [](GameRecords& r) {
             r.playerMatrixData.setPiece(0, 8, 0);
             r.playerBombMatrixData.setPiece(0, 8, 0);
         },
         false, false},
        {"stale bomb ints on an empty cell, counter 3",
         [](GameRecords& r) {
             // The cell is a bomb first and is then emptied. Neither what is left of the bomb nor
             // a counter of 3 may make the record hold a game.
             r.playerBombMatrixData.setBombCell(5, 4);
             r.playerBombMatrixData.setEmptyCell(5);
             r.playerBombMatrixData.setQuietMoveCount(3);
         },
         false, false},
    };
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameRecords r;
        c.setUp(r);
        EXPECT_EQ(r.validMatrixData(), c.classicValid);
        EXPECT_EQ(r.validBombMatrixData(), c.bombValid);
    }
}

TEST(PlayerRecordsTest, ResetMatrixDataRestoresTheDefaultsAndSaves) {
    MemoryRecordStore store;
    GameRecords r = busyRecords();
    // Without a game to begin with, the check after the reset would pass even if the reset did
    // nothing.
    ASSERT_TRUE(r.validMatrixData());
    r.resetMatrixData(store);
    EXPECT_FALSE(r.validMatrixData());
    EXPECT_EQ(toBytes(r.playerMatrixData.bytes()), defaultMatrixBytes());
    EXPECT_EQ(store.flushes, 1);
    EXPECT_EQ(store.blobs["matrixdata"], defaultMatrixBytes());
    // The other records are saved as they are.
    EXPECT_EQ(store.blobs["bombmatrixdata"], toBytes(busyRecords().playerBombMatrixData.bytes()));
}

TEST(PlayerRecordsTest, ResetBombMatrixDataKeepsTheQuietMoveCounter) {
    MemoryRecordStore store;
    GameRecords r = busyRecords();
    ASSERT_TRUE(r.validBombMatrixData());
    r.resetBombMatrixData(store);
    EXPECT_FALSE(r.validBombMatrixData());
    Bytes expected = defaultBombBytes();
    // The one int that differs from the defaults: the counter of 3 set by busyRecords survives the
    // reset, while cells, score and pieces go back.
    putInt(expected, 772, 3);
    EXPECT_EQ(toBytes(r.playerBombMatrixData.bytes()), expected);
    EXPECT_EQ(store.flushes, 1);
    EXPECT_EQ(store.blobs["bombmatrixdata"], expected);
    // Resetting the bomb record saves the classic record along with it, unchanged.
    EXPECT_EQ(store.blobs["matrixdata"], toBytes(busyRecords().playerMatrixData.bytes()));
}

} // namespace
