/*
 * Checks the functions that turn a board, its waiting pieces and a score into a classic or bomb
 * record and back again. Writing is checked against the raw ints of the record, and restoring
 * against the cells of a board that showed something else before, so a mistake made in both
 * directions cannot cancel out. Pieces are stored as group and index and are looked up in a
 * PendingTileManager, which has to be built first. Restoring pieces also enters them in its list
 * of recent deals, which affects the deals that follow. ScriptedDraw supplies fixed draws and
 * counts them, so a test can tell a lookup from a fresh deal.
 */
#include "rules/records/SavedGame.h"

#include "../MemoryRecordStore.h"
#include "../RecordingBoard.h"
#include "../ScriptedDraw.h"
#include "rules/Board.h"
#include "rules/PendingTileManager.h"
#include "rules/records/PlayerRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using rules::Board;
using rules::PlainBoard;
using rules::PlayerBombMatrixData;
using rules::PlayerMatrixData;

const BrovikPendingTile* shape(const PendingTileManager& catalogue, int group, int index) {
    // Points at the catalogue's own tile, so tests can compare by address. The group and index
    // must exist, and the catalogue must outlive the pointer.
    return &catalogue.groups()[static_cast<std::size_t>(group)][static_cast<std::size_t>(index)];
}

std::pair<int, int> identity(const BrovikPendingTile* tile) {
    // A null tile gives a pair that no test expects, so a missing piece fails the comparison
    // instead of being dereferenced.
    return tile ? std::pair{tile->tileGroup, tile->tileIndex} : std::pair{-99, -99};
}

// The bytes of a bomb record holding its defaults.
std::vector<std::uint8_t> toBlobOfDefaults() {
    const PlayerBombMatrixData defaults;
    // Both iterators have to come from the same record, hence the named local. The vector holds
    // its own copy of the bytes.
    return {defaults.bytes().begin(), defaults.bytes().end()};
}

TEST(SavedGameTest, ClassicGameComesBackWithTheSameBoardPiecesAndScore) {
    // The script is empty because pieces the catalogue knows are looked up without any draw.
    PendingTileManager catalogue(ScriptedDraw({}));
    catalogue.build();
    PlainBoard saved;
    fillCell(saved.board().cell(0, 0), 0);
    fillCell(saved.board().cell(3, 4), 5);
    fillCell(saved.board().cell(7, 7), 11); // shown as picture 8
    fillCell(saved.board().cell(7, 6), 9);  // shown as picture 6
    // A preview is not a block: it is saved as empty.
    saved.board().cell(2, 2).isTips = true;
    saved.board().cell(2, 2).setMyColor(4);
    const std::vector<const BrovikPendingTile*> pieces = {
        shape(catalogue, 8, 0), shape(catalogue, 4, 3), shape(catalogue, 11, 0)};

    PlayerMatrixData record;
    rules::writeClassicGame(record, saved.board(), pieces, 1234);
    // Every cell is expected empty unless listed below, so the preview in cell 18 is covered
    // without a line of its own.
    std::vector<int> expectedCells(64, -1);
    expectedCells[0] = 0;
    expectedCells[3 * 8 + 4] = 5;
    // Colours 9 to 11 are stored as the picture they are shown as, 3 less: 11 becomes 8 and 9
    // becomes 6. The restored board therefore has the picture's colour, not the colour first put
    // in.
    expectedCells[63] = 8;
    expectedCells[62] = 6;
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(intAt(record.bytes(), 4 * static_cast<std::size_t>(i)), expectedCells[i])
            << "cell " << i;
    }
    EXPECT_EQ(intAt(record.bytes(), 256), 1234);
    const int expectedPieces[] = {8, 0, 4, 3, 11, 0};
    for (std::size_t k = 0; k < 6; ++k) {
        // Group and index alternate, so int 3 at byte 272 is the index 3 of the second piece.
        EXPECT_EQ(intAt(record.bytes(), 260 + 4 * k), expectedPieces[k]) << "int " << k;
    }

    // Restore onto a board that still shows something else.
    PlainBoard restored;
    // This block and the preview below sit on cells the record holds as empty, so the restore has
    // to clear them and not just fill the others.
    fillCell(restored.board().cell(2, 2), 3);
    restored.board().cell(5, 5).isTips = true;
    restored.board().cell(5, 5).setMyColor(1);
    rules::restoreClassicBoard(record, restored.board());
    for (int i = 0; i < 64; ++i) {
        const rules::BoardCell& cell = restored.board().cell(i);
        EXPECT_EQ(cell.isFilled, expectedCells[i] >= 0) << "cell " << i;
        // An empty cell has colour -1, the same value the record stores, so one table serves for
        // both checks.
        EXPECT_EQ(cell.myColor, expectedCells[i]) << "cell " << i;
        EXPECT_FALSE(cell.isTips) << "cell " << i;
    }
    EXPECT_TRUE(restored.board().isConsistent());
    const rules::WaitingShapes back = rules::restoreClassicPieces(record, catalogue, 1234);
    // Compares addresses: the restore must return the catalogue's own tiles, not equal copies.
    EXPECT_EQ(back[0], pieces[0]);
    EXPECT_EQ(back[1], pieces[1]);
    EXPECT_EQ(back[2], pieces[2]);
}

TEST(SavedGameTest, BombGameComesBackWithBombsCountsCounterAndPieces) {
    PendingTileManager catalogue(ScriptedDraw({}));
    catalogue.build();
    PlainBoard saved;
    fillCell(saved.board().cell(1, 1), 2);
    fillCell(saved.board().cell(4, 0), 7);
    // The cell has colour 7 before it becomes a bomb. The record keeps only the 12 for it, so that
    // colour is not saved.
    placeBomb(saved.board().cell(4, 0), 3);
    fillCell(saved.board().cell(6, 3), 10); // picture 7
    fillCell(saved.board().cell(0, 7), 1);
    placeBomb(saved.board().cell(0, 7), 9);
    const std::vector<const BrovikPendingTile*> pieces = {
        shape(catalogue, 0, 0), shape(catalogue, 9, 2), shape(catalogue, 10, 3)};

    PlayerBombMatrixData record;
    rules::writeBombGame(record, saved.board(), pieces, 560, 3);
    const auto at = [&](int row, int col, int k) {
        // Int k of a cell's triple: 0 is the value, 1 the flag, 2 the count. Row 4, column 0 is
        // cell 32, so its count lies at 12 * 32 + 8 = 392.
        return intAt(record.bytes(), static_cast<std::size_t>(12 * (row * 8 + col) + 4 * k));
    };
    EXPECT_EQ(at(1, 1, 0), 2);
    EXPECT_EQ(at(4, 0, 0), 12);
    EXPECT_EQ(at(4, 0, 1), 1);
    EXPECT_EQ(at(4, 0, 2), 3);
    EXPECT_EQ(at(6, 3, 0), 7);
    EXPECT_EQ(at(0, 7, 0), 12);
    EXPECT_EQ(at(0, 7, 2), 9);
    EXPECT_EQ(at(5, 5, 0), -1);
    EXPECT_EQ(intAt(record.bytes(), 768), 560);
    EXPECT_EQ(intAt(record.bytes(), 772), 3);
    const int expectedPieces[] = {0, 0, 9, 2, 10, 3};
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(intAt(record.bytes(), 776 + 4 * k), expectedPieces[k]) << "int " << k;
    }

    RecordingBoard restored;
    placeBomb(restored.board().cell(5, 5), 2); // an old bomb on the screen goes away
    // Drops what the set-up logged, so that the log holds only calls made by the restore.
    restored.log.clear();
    rules::restoreBombBoard(record, restored.board());
    const Board& b = restored.board();
    EXPECT_TRUE(b.cell(4, 0).isFilled);
    EXPECT_TRUE(b.cell(4, 0).isBomb);
    EXPECT_EQ(b.cell(4, 0).bombCount, 3);
    EXPECT_TRUE(b.cell(0, 7).isBomb);
    EXPECT_EQ(b.cell(0, 7).bombCount, 9);
    EXPECT_TRUE(b.cell(1, 1).isFilled);
    EXPECT_FALSE(b.cell(1, 1).isBomb);
    EXPECT_EQ(b.cell(1, 1).myColor, 2);
    EXPECT_EQ(b.cell(6, 3).myColor, 7);
    EXPECT_FALSE(b.cell(5, 5).isFilled);
    EXPECT_FALSE(b.cell(5, 5).isBomb);
    int filled = 0;
    for (int i = 0; i < 64; ++i) {
        filled += b.cell(i).isFilled ? 1 : 0;
    }
    // The four saved cells and no others, which also covers the cells not looked at one by one.
    EXPECT_EQ(filled, 4);
    EXPECT_TRUE(b.isConsistent());
    // The bomb cell is shown empty first, then armed and given its count, so it shows 3.
    const std::vector<std::string> bombCalls = {"color 32 -1", "arm 32", "count 32 3"};
    std::vector<std::string> cell32;
    // Keeps the color, arm and count lines of cell 32, row 4 and column 0, in the order they were
    // logged. A repeated or swapped call then breaks the comparison.
    for (const std::string& line : restored.log) {
        if (line.starts_with("color 32 ") || line.starts_with("arm 32") ||
            line.starts_with("count 32 ")) {
            cell32.push_back(line);
        }
    }
    EXPECT_EQ(cell32, bombCalls);

    const rules::WaitingShapes back = rules::restoreBombPieces(record, catalogue, 560);
    EXPECT_EQ(back[0], pieces[0]);
    EXPECT_EQ(back[1], pieces[1]);
    EXPECT_EQ(back[2], pieces[2]);
}

// The first three fields are the ints stored for a cell, and the others describe the cell expected
// after the restore. The color of a bomb row and the bombCount of an ordinary row are not
// compared.
struct StoredCell {
    std::int32_t value;
    std::int32_t flag;
    std::int32_t count;
    bool filled;
    bool bomb;
    int color; // when filled and not a bomb
    int bombCount;
};

TEST(SavedGameTest, OnlyValue12WithFlag1IsABombAndStaleIntsOfOtherCellsAreIgnored) {
    // The flag has to be exactly 1. With 0 or 2 the value 12 is no bomb and comes back as a block
    // of colour 8. Negative values such as -7 come back as empty cells of colour -1.
    const StoredCell cases[] = {
        {12, 1, 3, true, true, 0, 3},    {12, 1, 0, true, true, 0, 0},
        {12, 1, -2, true, true, 0, 0},   {5, 1, 3, true, false, 5, 0},
        {12, 1, 99, true, true, 0, 9}, // counts outside 0..9 are clamped into it
        {12, 0, 3, true, false, 8, 0},   {12, 2, 3, true, false, 8, 0},
        {0, 0, 0, true, false, 0, 0},    {-1, 1, 3, false, false, -1, 0},
        {-7, 1, 3, false, false, -1, 0},
    };
    for (const StoredCell& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + "," + std::to_string(c.flag) + "," +
                     std::to_string(c.count));
        std::vector<std::uint8_t> blob = toBlobOfDefaults();
        // Cell 27 starts at byte 324. Writing the raw ints allows combinations the setters are not
        // used for, such as value 5 with flag 1.
        putInt(blob, 12 * 27, c.value);
        putInt(blob, 12 * 27 + 4, c.flag);
        putInt(blob, 12 * 27 + 8, c.count);
        PlayerBombMatrixData record;
        record.assignBlob(blob);

        PlainBoard plain;
        placeBomb(plain.board().cell(27), 5); // whatever the screen showed before
        rules::restoreBombBoard(record, plain.board());
        const rules::BoardCell& cell = plain.board().cell(27);
        EXPECT_EQ(cell.isFilled, c.filled);
        EXPECT_EQ(cell.isBomb, c.bomb);
        if (c.bomb) {
            EXPECT_EQ(cell.bombCount, c.bombCount);
        } else {
            EXPECT_EQ(cell.myColor, c.color);
        }
    }
}

TEST(SavedGameTest, EmptyAndOrdinaryCellsLeaveTheOtherTwoIntsOfTheRecordAsTheyWere) {
    PlainBoard plain;
    fillCell(plain.board().cell(0), 3);
    placeBomb(plain.board().cell(0), 3);
    fillCell(plain.board().cell(1), 4);
    placeBomb(plain.board().cell(1), 6);
    PlayerBombMatrixData record;
    const std::vector<const BrovikPendingTile*> none;
    // After this write the triples are 12, 1, 3 for cell 0 and 12, 1, 6 for cell 1. The empty
    // piece list leaves the stored pieces out of the test.
    rules::writeBombGame(record, plain.board(), none, 10, 1);

    // Cell 0 is cleared, cell 1 becomes an ordinary block (a bomb cleared, then covered).
    plain.board().cell(0).setMyColor(-1);
    plain.board().cell(0).isFilled = false;
    // Giving the cell a colour ends its time as a bomb, so the next write stores 4 for it and not
    // 12.
    plain.board().cell(1).setMyColor(4);
    rules::writeBombGame(record, plain.board(), none, 20, 2);
    EXPECT_EQ(intAt(record.bytes(), 0), -1);
    // Flag and count of the earlier bombs stay in the record, here and at bytes 16 and 20, because
    // only the value is written for a cell that is not a bomb.
    EXPECT_EQ(intAt(record.bytes(), 4), 1);
    EXPECT_EQ(intAt(record.bytes(), 8), 3);
    EXPECT_EQ(intAt(record.bytes(), 12), 4);
    EXPECT_EQ(intAt(record.bytes(), 16), 1);
    EXPECT_EQ(intAt(record.bytes(), 20), 6);

    PlainBoard restored;
    rules::restoreBombBoard(record, restored.board());
    EXPECT_FALSE(restored.board().cell(0).isFilled);
    // The flag left behind does no harm: the restore treats a cell as a bomb only if its value is
    // 12 as well.
    EXPECT_FALSE(restored.board().cell(0).isBomb);
    EXPECT_TRUE(restored.board().cell(1).isFilled);
    EXPECT_FALSE(restored.board().cell(1).isBomb);
    EXPECT_EQ(restored.board().cell(1).myColor, 4);
}

TEST(SavedGameTest, AScoreOfZeroOrLessLeavesTheStoredScore) {
    const int scores[] = {0, -5};
    for (const int score : scores) {
        SCOPED_TRACE(score);
        PlainBoard plain;
        PlayerMatrixData classic;
        classic.setScore(500);
        // The board and the piece list are empty, so the score is the only thing this write could
        // change in the record.
        rules::writeClassicGame(classic, plain.board(), {}, score);
        EXPECT_EQ(intAt(classic.bytes(), 256), 500);
        PlayerBombMatrixData bomb;
        bomb.setScore(700);
        rules::writeBombGame(bomb, plain.board(), {}, score, 2);
        EXPECT_EQ(intAt(bomb.bytes(), 768), 700);
        EXPECT_EQ(intAt(bomb.bytes(), 772), 2); // the counter is written always
    }
    PlainBoard plain;
    PlayerMatrixData classic;
    classic.setScore(500);
    // The smallest score that is written. It replaces 500 although it is lower, so the record
    // follows the current game and keeps no maximum.
    rules::writeClassicGame(classic, plain.board(), {}, 1);
    EXPECT_EQ(classic.score(), 1);
}

TEST(SavedGameTest, PieceIdentitiesAreWrittenOnlyWhenThreePiecesWait) {
    PendingTileManager catalogue(ScriptedDraw({}));
    catalogue.build();
    PlainBoard plain;
    // With two pieces nothing is written, not even for the slots that have one: slot 0 keeps 3 and
    // 1 instead of taking 5 and 1.
    const std::vector<const BrovikPendingTile*> two = {shape(catalogue, 5, 1),
                                                       shape(catalogue, 6, 0)};
    PlayerMatrixData classic;
    classic.setPiece(0, 3, 1);
    rules::writeClassicGame(classic, plain.board(), two, 10);
    EXPECT_EQ(classic.pieceGroup(0), 3);
    EXPECT_EQ(classic.pieceIndex(0), 1);
    PlayerBombMatrixData bomb;
    bomb.setPiece(0, 3, 1);
    rules::writeBombGame(bomb, plain.board(), two, 10, 0);
    EXPECT_EQ(bomb.pieceGroup(0), 3);
    EXPECT_EQ(bomb.pieceIndex(0), 1);
}

// A stored identity that cannot be looked up, the score passed to the restore, the draws for the
// replacement and the group and index they lead to.
struct UnknownIdentityCase {
    int group;
    int index;
    int score;
    std::vector<int> draws; // the fresh deal: reach, group, shape
    std::pair<int, int> dealt;
};

TEST(SavedGameTest, AnIdentityTheCatalogueDoesNotKnowIsDealtAfreshWithTheScore) {
    // Each row breaks one limit or more: group 12 is past the last group, 11, group -1 lies before
    // the first, and the other rows have an index of -1 or one past the end of their group.
    const UnknownIdentityCase cases[] = {
        {12, -1, 0, {0, 4, 2}, {4, 2}},       {12, 0, 0, {0, 4, 2}, {4, 2}},
        {-1, 0, 0, {0, 4, 2}, {4, 2}},        {0, 1, 0, {0, 2, 1}, {2, 1}},
        {3, -1, 0, {0, 11, 0}, {2, 0}},       // 11 mod 9: only groups 0 to 8 at score 0
        {7, 4, 20000, {999, 11, 0}, {11, 0}}, // reach 19980: all twelve groups
    };
    for (const bool bomb : {false, true}) {
        for (const UnknownIdentityCase& c : cases) {
            SCOPED_TRACE(std::string(bomb ? "bomb " : "classic ") + std::to_string(c.group) + "," +
                         std::to_string(c.index));
            ScriptedDraw draw(c.draws);
            PendingTileManager catalogue(draw);
            catalogue.build();
            rules::WaitingShapes back{};
            if (bomb) {
                PlayerBombMatrixData record;
                record.setPiece(0, 1, 1);
                // The unknown piece sits in the middle, between two known ones, so the test can
                // see that its neighbours keep their slots and their place in the deal order.
                record.setPiece(1, c.group, c.index);
                record.setPiece(2, 5, 3);
                back = rules::restoreBombPieces(record, catalogue, c.score);
            } else {
                PlayerMatrixData record;
                record.setPiece(0, 1, 1);
                record.setPiece(1, c.group, c.index);
                record.setPiece(2, 5, 3);
                back = rules::restoreClassicPieces(record, catalogue, c.score);
            }
            EXPECT_EQ(identity(back[0]), (std::pair{1, 1}));
            EXPECT_EQ(identity(back[1]), c.dealt);
            EXPECT_EQ(identity(back[2]), (std::pair{5, 3}));
            // All three draws belong to the one fresh deal, so the two known pieces took none.
            EXPECT_EQ(draw.used(), 3u);
            // The fresh deal sits between the two restored slots among the newest deals.
            EXPECT_EQ(catalogue.recentGroups(), (std::vector<int>{5, c.dealt.first, 1}));
        }
    }
}

// A piece of group 8, 10 or 11 is put in one slot, and restrictedDeals says how many of the
// following deals it still limits.
struct HeavySlotCase {
    bool bomb;
    int slot;
    int group;
    int restrictedDeals;
};

TEST(SavedGameTest, RestoredPiecesCountAsTheNewestDealsRightSlotNewest) {
    // The limit lasts while the heavy group is among the three newest deals. From slot 2 it is the
    // newest and is pushed out after three deals; from slot 0 it is the oldest of the three and is
    // gone after one. So the number is slot + 1.
    const HeavySlotCase cases[] = {
        {false, 2, 8, 3}, {false, 1, 10, 2}, {false, 0, 11, 1},
        {true, 2, 11, 3}, {true, 1, 8, 2},   {true, 0, 10, 1},
    };
    for (const HeavySlotCase& c : cases) {
        SCOPED_TRACE(std::string(c.bomb ? "bomb" : "classic") + " slot " + std::to_string(c.slot));
        // Every draw is 1: an ordinary deal takes three draws (reach, group 1, shape), a
        // restricted one four (the extra draw picks among groups 0 to 7).
        ScriptedDraw draw(std::vector<int>(64, 1));
        PendingTileManager catalogue(draw);
        catalogue.build();
        // Groups 0, 2 and 6 do not limit a deal, so any restriction comes from the one slot
        // replaced next.
        std::vector<int> groups = {0, 2, 6};
        groups[static_cast<std::size_t>(c.slot)] = c.group;
        if (c.bomb) {
            PlayerBombMatrixData record;
            for (int k = 0; k < 3; ++k) {
                record.setPiece(k, groups[static_cast<std::size_t>(k)], 0);
            }
            (void)rules::restoreBombPieces(record, catalogue, 0);
        } else {
            PlayerMatrixData record;
            for (int k = 0; k < 3; ++k) {
                record.setPiece(k, groups[static_cast<std::size_t>(k)], 0);
            }
            (void)rules::restoreClassicPieces(record, catalogue, 0);
        }
        // Building and restoring took no draw, so all three pieces were looked up and the counting
        // below starts from 0.
        ASSERT_EQ(draw.used(), 0u);
        EXPECT_EQ(catalogue.recentGroups(), (std::vector<int>{groups[2], groups[1], groups[0]}));

        // The fourth deal is ordinary in every row. At most 3 * 4 + 3 = 15 draws are used, well
        // within the 64 in the script.
        for (int deal = 1; deal <= 4; ++deal) {
            const std::size_t before = draw.used();
            const BrovikPendingTile* dealt =
                c.bomb ? catalogue.randBombTiles(0) : catalogue.randTiles(0);
            ASSERT_NE(dealt, nullptr);
            const std::size_t expected = deal <= c.restrictedDeals ? 4u : 3u;
            // The number of draws reveals which kind of deal took place; the piece itself only has
            // to exist.
            EXPECT_EQ(draw.used() - before, expected) << "deal " << deal;
        }
    }
}

} // namespace
