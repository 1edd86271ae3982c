/*
 * Keeps each mode's table sorted from best to worst and converts both tables, with the
 * counted-game marks, to and from one fixed-size blob of ints. Loading decodes the stored blob,
 * drops entries that fail the checks and sorts what remains; adding then finds a place by binary
 * search, so it depends on that order. Writing encodes the current state again. The index helpers
 * are shared by decoding and encoding, so a layout change there affects both directions.
 */
#include "rules/records/Leaderboard.h"

#include "rules/records/RecordLimits.h"
#include "rules/records/RecordStore.h"

#include <algorithm>

namespace rules {

namespace {

// Three header ints plus two ints for each of ten places in two tables: 3 + 40 = 43. The four
// counted ints bring the current form to 47.
constexpr std::size_t kTableInts = 3 + 2 * 2 * Leaderboard::kPlaces;
using LeaderboardBytes = RecordBytes<kTableInts + 4>;
using FirstVersionBytes = RecordBytes<kTableInts>;

constexpr std::size_t kCountInt = 1; // then the bomb table's count
constexpr std::size_t kTablesInt = 3;
// The counted lost games' (score, date): the classic one, then the bomb one.
constexpr std::size_t kCountedInt = kTableInts;
// Zero can't mean "none", as a counted game may have scored 0. A negative score fails validEntry,
// so this value reads back as no mark.
constexpr std::int32_t kNoneCounted = -1;

// Classic pairs start at int 3, bomb pairs at 3 + 20 = 23.
std::size_t firstInt(GameMode mode) {
    return kTablesInt + (mode == GameMode::Bomb ? 2 * Leaderboard::kPlaces : 0);
}

// A plausibility check, not a calendar: 20240231 passes, while 20241305 fails on month 13.
bool validDate(std::int32_t date) {
    const std::int32_t month = date / 100 % 100;
    const std::int32_t day = date % 100;
    return date == 0 || (date > 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31);
}

bool validEntry(std::int32_t score, std::int32_t date) {
    return score >= 0 && score == clampScore(score) && validDate(date);
}

std::size_t countedInt(GameMode mode) {
    return kCountedInt + (mode == GameMode::Bomb ? 2 : 0);
}

} // namespace

std::optional<std::size_t> Leaderboard::add(GameMode mode, std::int32_t score, std::int32_t date) {
    std::vector<LeaderboardEntry>& places = table(mode);
    // Below every equal score: the older game keeps its place.
    const auto at = std::upper_bound(
        places.begin(), places.end(), score,
        [](std::int32_t s, const LeaderboardEntry& entry) { return s > entry.score; });
    const auto rank = static_cast<std::size_t>(at - places.begin());
    // Reached when the table is full and the score doesn't beat the last place. With 90, 70, 70,
    // 50 in the table, a new 70 gets rank 3.
    if (rank >= kPlaces) {
        return std::nullopt;
    }
    places.insert(at, LeaderboardEntry{score, date});
    if (places.size() > kPlaces) {
        places.resize(kPlaces);
    }
    return rank;
}

std::optional<std::size_t> Leaderboard::rankOf(GameMode mode, const LeaderboardEntry& entry) const {
    const std::vector<LeaderboardEntry>& places = entries(mode);
    // Score and date must both match; identical entries all report the rank of the topmost.
    const auto at = std::find(places.begin(), places.end(), entry);
    if (at == places.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(at - places.begin());
}

void Leaderboard::assignBlob(std::span<const std::uint8_t> blob) {
    // Cleared before any check, so a rejected blob leaves nothing of the earlier state.
    classic_.clear();
    bomb_.clear();
    classicCounted_.reset();
    bombCounted_.reset();
    const bool firstVersion = blob.size() == FirstVersionBytes::kSize;
    if (blob.size() != LeaderboardBytes::kSize && !firstVersion) {
        return;
    }
    // The first version's ints are the start of this one's, without counted games.
    LeaderboardBytes bytes;
    bytes.assignBlob(blob);
    if (bytes.getInt(0) != (firstVersion ? 1 : kVersion)) {
        return;
    }
    for (const GameMode mode : {GameMode::Classic, GameMode::Bomb}) {
        const std::size_t countInt = kCountInt + (mode == GameMode::Bomb ? 1 : 0);
        // Clamped while still signed: a negative count cast to size_t would be huge, and one above
        // ten would run into the ints that follow this table.
        const auto count = static_cast<std::size_t>(std::clamp<std::int32_t>(
            bytes.getInt(countInt), 0, static_cast<std::int32_t>(kPlaces)));
        for (std::size_t i = 0; i < count; ++i) {
            const std::int32_t score = bytes.getInt(firstInt(mode) + 2 * i);
            const std::int32_t date = bytes.getInt(firstInt(mode) + 2 * i + 1);
            if (validEntry(score, date)) {
                table(mode).push_back({score, date});
            }
        }
        // Restores the order add() searches by; being stable, it leaves equal scores in their
        // stored order.
        std::stable_sort(
            table(mode).begin(), table(mode).end(),
            [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
        const std::int32_t score = bytes.getInt(countedInt(mode));
        const std::int32_t date = bytes.getInt(countedInt(mode) + 1);
        // The version test matters because a pair of zeros is a valid entry and would pass for a
        // counted game.
        if (!firstVersion && validEntry(score, date)) {
            markCounted(mode, LeaderboardEntry{score, date});
        }
    }
}

std::vector<std::uint8_t> Leaderboard::blob() const {
    LeaderboardBytes bytes;
    bytes.setInt(0, kVersion);
    for (const GameMode mode : {GameMode::Classic, GameMode::Bomb}) {
        const std::vector<LeaderboardEntry>& places = entries(mode);
        bytes.setInt(kCountInt + (mode == GameMode::Bomb ? 1 : 0),
                     static_cast<std::int32_t>(places.size()));
        for (std::size_t i = 0; i < places.size(); ++i) {
            bytes.setInt(firstInt(mode) + 2 * i, places[i].score);
            bytes.setInt(firstInt(mode) + 2 * i + 1, places[i].date);
        }
        const std::optional<LeaderboardEntry>& game = counted(mode);
        bytes.setInt(countedInt(mode), game ? game->score : kNoneCounted);
        bytes.setInt(countedInt(mode) + 1, game ? game->date : 0);
    }
    const auto view = bytes.bytes();
    return {view.begin(), view.end()};
}

void Leaderboard::load(RecordStore& store) {
    if (const auto stored = store.readBlob(kKey)) {
        assignBlob(*stored);
    }
}

void Leaderboard::write(RecordStore& store) const {
    store.writeBlob(kKey, blob());
}

} // namespace rules
