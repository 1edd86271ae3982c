/*
 * Checks how the leaderboard ranks scores and the byte form in which it is stored. Scores go in
 * through add(), which gives the place taken or nothing; blob() and assignBlob() carry both tables
 * and each mode's counted game to bytes and back. The damage tests alter a good blob and read it
 * into an empty board, so what comes out is what the reader accepted.
 */
#include "rules/records/Leaderboard.h"

#include "rules/MemoryRecordStore.h"
#include "rules/records/RecordLimits.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rules::GameMode;
using rules::Leaderboard;
using rules::LeaderboardEntry;

std::vector<std::int32_t> scores(const Leaderboard& board, GameMode mode) {
    std::vector<std::int32_t> out;
    for (const LeaderboardEntry& e : board.entries(mode)) {
        out.push_back(e.score);
    }
    return out;
}

TEST(Leaderboard, KeepsTheTenBestOfEachModeBestFirstTheOlderAboveAnEqualScore) {
    Leaderboard board;
    // The scores rise, so each goes in at the top, and the last two push 100 and 200 out of the
    // ten places.
    for (int i = 1; i <= 12; ++i) {
        board.add(GameMode::Classic, i * 100, 20261201 + i);
    }
    EXPECT_EQ(scores(board, GameMode::Classic),
              (std::vector<std::int32_t>{1200, 1100, 1000, 900, 800, 700, 600, 500, 400, 300}));
    EXPECT_TRUE(board.entries(GameMode::Bomb).empty()) << "the modes keep their own tables";

    const struct {
        std::int32_t score;
        std::optional<std::size_t> rank;
    } cases[] = {
        {5000, 0},           // a new best
        {700, 7},            // below the 700 already there (older first)
        {300, std::nullopt}, // equal to the last place: the older one stays
        {0, std::nullopt},
    };
    // The cases share one board, and ranks count from 0. 5000 goes in at 0 and pushes 300 out; 700
    // then has six higher scores and the older 700 above it, so it takes 7 and pushes 400 out.
    for (const auto& c : cases) {
        const auto before = board.entries(GameMode::Classic);
        const auto rank = board.add(GameMode::Classic, c.score, 20261225);
        EXPECT_EQ(rank, c.rank) << c.score;
        EXPECT_EQ(board.entries(GameMode::Classic).size(), Leaderboard::kPlaces);
        if (!c.rank) {
            EXPECT_EQ(board.entries(GameMode::Classic), before) << "unchanged";
        } else {
            EXPECT_EQ(board.entries(GameMode::Classic)[*c.rank],
                      (LeaderboardEntry{c.score, 20261225}));
        }
    }
    EXPECT_EQ(board.entries(GameMode::Classic)[6].date, 20261208) << "the older 700";
}

TEST(Leaderboard, TheBlobIsVersionCountsThenTenPairsPerModeAndReadsBack) {
    Leaderboard board;
    board.add(GameMode::Classic, 1288700, 20261225);
    board.add(GameMode::Bomb, rules::kMaxScore, 20270101);
    // A score of 0 still takes a place while the table has room, so the bomb count below is 2.
    board.add(GameMode::Bomb, 0, 0);
    board.markCounted(GameMode::Bomb, LeaderboardEntry{rules::kMaxScore, 20270101});
    const std::vector<std::uint8_t> blob = board.blob();
    // Three ints of header, twenty for each mode's ten pairs and two for each counted game: 3 + 40
    // + 4 = 47.
    ASSERT_EQ(blob.size(), 47u * 4u);
    EXPECT_EQ(intAt(blob, 0), 2);
    EXPECT_EQ(intAt(blob, 4), 1);
    EXPECT_EQ(intAt(blob, 8), 2);
    EXPECT_EQ(intAt(blob, 12), 1288700);
    EXPECT_EQ(intAt(blob, 16), 20261225);
    // Ten pairs of 8 bytes take 80, so the bomb table starts at 92 and its second pair, the score
    // of 0, at 100.
    EXPECT_EQ(intAt(blob, 12 + 80), rules::kMaxScore);
    EXPECT_EQ(intAt(blob, 12 + 88), 0);
    // The counted games follow the tables at 12 + 160 = 172, classic first. None is stored as -1,
    // since 0 is a real score.
    EXPECT_EQ(intAt(blob, 172), -1) << "no classic game counted";
    EXPECT_EQ(intAt(blob, 180), rules::kMaxScore);
    EXPECT_EQ(intAt(blob, 184), 20270101);

    Leaderboard back;
    back.assignBlob(blob);
    EXPECT_EQ(back.entries(GameMode::Classic), board.entries(GameMode::Classic));
    EXPECT_EQ(back.entries(GameMode::Bomb), board.entries(GameMode::Bomb));
    EXPECT_EQ(back.counted(GameMode::Classic), std::nullopt);
    EXPECT_EQ(back.counted(GameMode::Bomb), (LeaderboardEntry{rules::kMaxScore, 20270101}));
    EXPECT_EQ(back.rankOf(GameMode::Bomb, LeaderboardEntry{rules::kMaxScore, 20270101}),
              std::optional<std::size_t>(0));
    EXPECT_EQ(back.rankOf(GameMode::Bomb, LeaderboardEntry{rules::kMaxScore, 20270102}),
              std::nullopt);

    // The first version: the same ints without the counted games.
    std::vector<std::uint8_t> first(blob.begin(), blob.begin() + 43 * 4);
    // The tables lie at the same offsets in both versions, but the number must change too, as it
    // is checked against the length.
    putInt(first, 0, 1);
    Leaderboard old;
    old.assignBlob(first);
    EXPECT_EQ(old.entries(GameMode::Classic), board.entries(GameMode::Classic));
    EXPECT_EQ(old.entries(GameMode::Bomb), board.entries(GameMode::Bomb));
    EXPECT_EQ(old.counted(GameMode::Classic), std::nullopt);
    EXPECT_EQ(old.counted(GameMode::Bomb), std::nullopt);
}

TEST(Leaderboard, ADamagedBlobNeverCrashesAndKeepsOnlyWhatIsSound) {
    Leaderboard board;
    board.add(GameMode::Classic, 500, 20261225);
    board.add(GameMode::Classic, 400, 20261224);
    board.add(GameMode::Classic, 300, 20261223);
    const std::vector<std::uint8_t> good = board.blob();

    // Each call alters a new copy of the good blob and reads it into an empty board, so an empty
    // result means nothing was taken over.
    const auto damaged = [&](auto change) {
        std::vector<std::uint8_t> blob = good;
        change(blob);
        Leaderboard read;
        read.assignBlob(blob);
        return scores(read, GameMode::Classic);
    };
    using Scores = std::vector<std::int32_t>;
    EXPECT_EQ(damaged([](auto& b) { b.resize(10); }), Scores{}) << "short";
    EXPECT_EQ(damaged([](auto& b) { b.push_back(0); }), Scores{}) << "long";
    EXPECT_EQ(damaged([](auto& b) { putInt(b, 0, 3); }), Scores{}) << "another version";
    // Number 1 goes with 43 ints and number 2 with 47; a mismatch is refused whole.
    EXPECT_EQ(damaged([](auto& b) { putInt(b, 0, 1); }), Scores{}) << "the first version's "
                                                                      "number on a longer blob";
    EXPECT_EQ(damaged([](auto& b) { b.resize(43 * 4); }), Scores{})
        << "the first version's length with this version's number";
    // The seven pairs after the real three are zeros in the blob and pass as entries of score 0.
    EXPECT_EQ(damaged([](auto& b) { putInt(b, 4, 99); }),
              (Scores{500, 400, 300, 0, 0, 0, 0, 0, 0, 0}))
        << "a count past ten is cut to ten";
    EXPECT_EQ(damaged([](auto& b) { putInt(b, 4, -5); }), Scores{}) << "a negative count";
    // Offset 12 + 8 is the second pair's score and 12 + 12 its date. A bad pair costs only itself:
    // the 300 behind it moves up.
    EXPECT_EQ(damaged([](auto& b) { putInt(b, 12 + 8, -1); }), (Scores{500, 300}))
        << "a negative score is dropped";
    EXPECT_EQ(damaged([](auto& b) { putInt(b, 12 + 12, 20261399); }), (Scores{500, 300}))
        << "a date that is no day is dropped";
    EXPECT_EQ(damaged([](auto& b) { putInt(b, 12 + 16, 900); }), (Scores{900, 500, 400}))
        << "out of order: sorted again";

    // A counted game that is no game (a negative score, a date that is no day) is none.
    for (const auto& [at, value] : {std::pair{180, -7}, std::pair{184, 20261332}}) {
        Leaderboard marked;
        marked.markCounted(GameMode::Bomb, LeaderboardEntry{40, 20261225});
        std::vector<std::uint8_t> blob = marked.blob();
        // Damages one number at a time, the bomb mark's score at 180 or its date at 184; either
        // alone is enough to lose the mark.
        putInt(blob, static_cast<std::size_t>(at), value);
        Leaderboard read;
        read.assignBlob(blob);
        EXPECT_EQ(read.counted(GameMode::Bomb), std::nullopt) << at;
    }
}

TEST(Leaderboard, LoadsFromItsOwnKeyAndAnAbsentKeyKeepsTheTables) {
    MemoryRecordStore store;
    Leaderboard board;
    board.add(GameMode::Bomb, 77, 20261225);
    board.load(store);
    EXPECT_EQ(scores(board, GameMode::Bomb), std::vector<std::int32_t>{77});
    // Puts the blob in the store without a flush, so that a commit can write its other records
    // before the single flush.
    board.write(store);
    EXPECT_EQ(store.events.back(), "write leaderboard 188");
    EXPECT_EQ(store.flushes, 0) << "the caller's commit flushes";
    Leaderboard again;
    again.load(store);
    EXPECT_EQ(scores(again, GameMode::Bomb), std::vector<std::int32_t>{77});
}

} // namespace
