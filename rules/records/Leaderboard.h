#pragma once

#include "rules/game/GameMode.h"
#include "rules/records/RecordBytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rules {

class RecordStore;

// One place of the local leaderboard: a finished game's score and the day it ended, as
// year * 10000 + month * 100 + day (0 when the day was not known).
struct LeaderboardEntry {
    std::int32_t score = 0;
    std::int32_t date = 0;
    bool operator==(const LeaderboardEntry&) const = default;
};

// The desktop's local leaderboards: the ten best finished games of each mode, best first; of
// two equal scores the older stays above. Kept under its own key, "leaderboard", beside the
// three records (which it never touches), as 47 little-endian ints: a version (2), the number
// of places taken in the classic and in the bomb table, then ten (score, date) pairs for each,
// then for each mode the (score, date) of a lost game counted before its game over ran
// (score -1: none). Version 1 is the same without those last four ints. A blob of neither form
// reads as empty tables; places out of range are dropped.
class Leaderboard {
public:
    static constexpr const char* kKey = "leaderboard";
    static constexpr std::size_t kPlaces = 10;
    static constexpr std::int32_t kVersion = 2;

    const std::vector<LeaderboardEntry>& entries(GameMode mode) const {
        return mode == GameMode::Bomb ? bomb_ : classic_;
    }
    // Puts a finished game in its place: its rank from 0, or nothing if it is not among the
    // ten best (the table is then unchanged).
    std::optional<std::size_t> add(GameMode mode, std::int32_t score, std::int32_t date);
    // The rank of a place, if the table holds one equal to `entry`.
    std::optional<std::size_t> rankOf(GameMode mode, const LeaderboardEntry& entry) const;

    // A lost game left before its game over takes its place then; its saved game stays, to
    // be ended when the player comes back. This mark says that it has its place, so that its
    // game over, when it comes, takes no second one.
    const std::optional<LeaderboardEntry>& counted(GameMode mode) const {
        return mode == GameMode::Bomb ? bombCounted_ : classicCounted_;
    }
    void markCounted(GameMode mode, std::optional<LeaderboardEntry> entry) {
        (mode == GameMode::Bomb ? bombCounted_ : classicCounted_) = entry;
    }

    // From the store's blob, if there is one (an absent key keeps the tables as they are).
    void load(RecordStore& store);
    // Writes the blob; the caller flushes, with whatever else belongs to the same commit.
    void write(RecordStore& store) const;

    void assignBlob(std::span<const std::uint8_t> blob);
    std::vector<std::uint8_t> blob() const;

private:
    std::vector<LeaderboardEntry>& table(GameMode mode) {
        return mode == GameMode::Bomb ? bomb_ : classic_;
    }

    std::vector<LeaderboardEntry> classic_;
    std::vector<LeaderboardEntry> bomb_;
    std::optional<LeaderboardEntry> classicCounted_;
    std::optional<LeaderboardEntry> bombCounted_;
};

} // namespace rules
