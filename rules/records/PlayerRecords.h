#pragma once

#include "rules/records/Leaderboard.h"
#include "rules/records/RecordBytes.h"

namespace rules {

class RecordStore;

// The player record, "data", 16 bytes: play counter, best classic and bomb scores, reserved.
class PlayerData : public RecordBytes<4> {
public:
    int gameTimes() const { return getInt(0); }
    void setGameTimes(int v) { setInt(0, v); }
    int maxScore() const { return getInt(1); }
    void setMaxScore(int v) { setInt(1, v); }
    int bombMaxScore() const { return getInt(2); }
    void setBombMaxScore(int v) { setInt(2, v); }
    int reserved() const { return getInt(3); }
};

// The running classic game, "matrixdata", 284 bytes: 64 cells (colour if filled, else -1),
// the score, and the identities (group, index) of the three waiting pieces, left first.
class PlayerMatrixData : public RecordBytes<71> {
public:
    static constexpr std::size_t kScoreInt = 64;
    static constexpr std::size_t kPiecesInt = 65;

    PlayerMatrixData() { reset(); }
    void reset();

    int cell(int index) const { return getInt(static_cast<std::size_t>(index)); }
    void setCell(int index, int value) { setInt(static_cast<std::size_t>(index), value); }
    int score() const { return getInt(kScoreInt); }
    void setScore(int v) { setInt(kScoreInt, v); }
    int pieceGroup(int slot) const {
        return getInt(kPiecesInt + 2 * static_cast<std::size_t>(slot));
    }
    int pieceIndex(int slot) const {
        return getInt(kPiecesInt + 2 * static_cast<std::size_t>(slot) + 1);
    }
    void setPiece(int slot, int group, int index);
};

// The running bomb game, "bombmatrixdata", 800 bytes: 64 cells of (value, bomb flag, count),
// the score, the quiet-move counter and the three piece identities.
class PlayerBombMatrixData : public RecordBytes<200> {
public:
    static constexpr int kBombValue = 12;
    static constexpr std::size_t kScoreInt = 192;
    static constexpr std::size_t kQuietInt = 193;
    static constexpr std::size_t kPiecesInt = 194;

    PlayerBombMatrixData();
    // Every cell (-1, 0, 0), score 0, identities 0; the quiet-move counter is kept.
    void reset();

    int cellValue(int index) const { return getInt(3 * static_cast<std::size_t>(index)); }
    int cellBombFlag(int index) const { return getInt(3 * static_cast<std::size_t>(index) + 1); }
    int cellBombCount(int index) const { return getInt(3 * static_cast<std::size_t>(index) + 2); }
    // A bomb cell reads back as value 12 with flag 1; anything else >= 0 is a block.
    bool cellIsBomb(int index) const {
        return cellValue(index) == kBombValue && cellBombFlag(index) == 1;
    }
    // Empty and ordinary cells write only their value; the other two ints keep what they
    // held, as the stored format always has.
    void setEmptyCell(int index) { setInt(3 * static_cast<std::size_t>(index), -1); }
    void setBlockCell(int index, int color) { setInt(3 * static_cast<std::size_t>(index), color); }
    void setBombCell(int index, int count);

    int score() const { return getInt(kScoreInt); }
    void setScore(int v) { setInt(kScoreInt, v); }
    int quietMoveCount() const { return getInt(kQuietInt); }
    void setQuietMoveCount(int v) { setInt(kQuietInt, v); }
    int pieceGroup(int slot) const {
        return getInt(kPiecesInt + 2 * static_cast<std::size_t>(slot));
    }
    int pieceIndex(int slot) const {
        return getInt(kPiecesInt + 2 * static_cast<std::size_t>(slot) + 1);
    }
    void setPiece(int slot, int group, int index);
};

// The three records as the game keeps them in memory for the whole process, with the
// operations that read them from and write them to the store. Every write rewrites all
// three blobs and flushes, so the store always holds a consistent set.
class GameRecords {
public:
    static constexpr const char* kPlayerKey = "data";
    static constexpr const char* kMatrixKey = "matrixdata";
    static constexpr const char* kBombMatrixKey = "bombmatrixdata";

    PlayerData playerData;
    PlayerMatrixData playerMatrixData;
    PlayerBombMatrixData playerBombMatrixData;
    // The desktop's local leaderboards, under a key of their own: neither read nor written with
    // the three records; the desktop loads them at launch (Leaderboard::load) and a finished
    // game writes them in its game over's commit (Game).
    Leaderboard leaderboard;

    // Reads the three records; an absent key or an empty blob keeps the current contents.
    // Every value stays as stored (a running game brings its own copy into range), so saving
    // after a load writes back what was read.
    void loadData(RecordStore& store);
    // Writes all three records and flushes the store.
    void saveData(RecordStore& store) const;

    void addGameTimes(RecordStore& store, int n);
    // Records a new best only when s beats the stored one.
    void setGameMaxScore(RecordStore& store, int s);
    void setBombGameMaxScore(RecordStore& store, int s);

    // A classic game is saved: its score is above 0 or some cell is not -1.
    bool validMatrixData() const;
    void resetMatrixData(RecordStore& store);
    bool validBombMatrixData() const;
    void resetBombMatrixData(RecordStore& store);
};

} // namespace rules
