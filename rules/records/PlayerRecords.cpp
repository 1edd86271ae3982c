/*
 * Lays the saved records out as flat runs of integers and moves them between memory and the store.
 * loadData copies the stored blobs over the records in memory; the counter, best-score and reset
 * operations then change one record and save all three. Because a save covers all three, loadData
 * has to run before the first of them, or the defaults in memory would replace what was stored.
 */
#include "rules/records/PlayerRecords.h"

#include "rules/records/RecordLimits.h"
#include "rules/records/RecordStore.h"

namespace rules {

// The constructor needs this too: the zeroed bytes of a new record would read as 64 filled cells
// of colour 0, not as an empty board.
void PlayerMatrixData::reset() {
    for (int i = 0; i < 64; ++i) {
        setCell(i, -1);
    }
    setScore(0);
    for (int slot = 0; slot < 3; ++slot) {
        setPiece(slot, 0, 0);
    }
}

void PlayerMatrixData::setPiece(int slot, int group, int index) {
    // Group and index sit side by side from integer 65 on, so slot 2 uses 69 and 70, the last of
    // the record's 71.
    setInt(kPiecesInt + 2 * static_cast<std::size_t>(slot), group);
    setInt(kPiecesInt + 2 * static_cast<std::size_t>(slot) + 1, index);
}

PlayerBombMatrixData::PlayerBombMatrixData() {
    reset();
    setQuietMoveCount(0);
}

void PlayerBombMatrixData::reset() {
    for (int i = 0; i < 64; ++i) {
        // Each cell takes three integers in a row; cell 63 ends at 191, just before the score at
        // 192.
        setInt(3 * static_cast<std::size_t>(i), -1);
        setInt(3 * static_cast<std::size_t>(i) + 1, 0);
        setInt(3 * static_cast<std::size_t>(i) + 2, 0);
    }
    setScore(0);
    for (int slot = 0; slot < 3; ++slot) {
        setPiece(slot, 0, 0);
    }
}

void PlayerBombMatrixData::setBombCell(int index, int count) {
    setInt(3 * static_cast<std::size_t>(index), kBombValue);
    setInt(3 * static_cast<std::size_t>(index) + 1, 1);
    setInt(3 * static_cast<std::size_t>(index) + 2, count);
}

void PlayerBombMatrixData::setPiece(int slot, int group, int index) {
    setInt(kPiecesInt + 2 * static_cast<std::size_t>(slot), group);
    setInt(kPiecesInt + 2 * static_cast<std::size_t>(slot) + 1, index);
}

namespace {

template <class Record>
void loadOne(RecordStore& store, const char* key, Record& record) {
    const auto blob = store.readBlob(key);
    // An empty blob has to stop here, since assignBlob would zero the whole record and turn its -1
    // cells into colour 0.
    if (!blob || blob->empty()) {
        return;
    }
    record.assignBlob(*blob);
}

} // namespace

void GameRecords::loadData(RecordStore& store) {
    loadOne(store, kPlayerKey, playerData);
    loadOne(store, kMatrixKey, playerMatrixData);
    loadOne(store, kBombMatrixKey, playerBombMatrixData);
}

void GameRecords::saveData(RecordStore& store) const {
    store.writeBlob(kPlayerKey, playerData.bytes());
    store.writeBlob(kMatrixKey, playerMatrixData.bytes());
    store.writeBlob(kBombMatrixKey, playerBombMatrixData.bytes());
    store.flush();
}

void GameRecords::addGameTimes(RecordStore& store, int n) {
    playerData.setGameTimes(addToCounter(playerData.gameTimes(), n));
    saveData(store);
}

void GameRecords::setGameMaxScore(RecordStore& store, int s) {
    // An equal score is no new best, so it causes no write or flush.
    if (s > playerData.maxScore()) {
        playerData.setMaxScore(s);
        saveData(store);
    }
}

void GameRecords::setBombGameMaxScore(RecordStore& store, int s) {
    if (s > playerData.bombMaxScore()) {
        playerData.setBombMaxScore(s);
        saveData(store);
    }
}

bool GameRecords::validMatrixData() const {
    if (playerMatrixData.score() > 0) {
        return true;
    }
    for (int i = 0; i < 64; ++i) {
        if (playerMatrixData.cell(i) != -1) {
            return true;
        }
    }
    // Reached only with a score of 0 or less and -1 in all 64 cells, which is how reset() leaves
    // the record.
    return false;
}

void GameRecords::resetMatrixData(RecordStore& store) {
    playerMatrixData.reset();
    saveData(store);
}

bool GameRecords::validBombMatrixData() const {
    if (playerBombMatrixData.score() > 0) {
        return true;
    }
    for (int i = 0; i < 64; ++i) {
        if (playerBombMatrixData.cellValue(i) != -1) {
            return true;
        }
    }
    return false;
}

void GameRecords::resetBombMatrixData(RecordStore& store) {
    // The quiet-move counter survives this reset and is saved with its old value.
    playerBombMatrixData.reset();
    saveData(store);
}

} // namespace rules
