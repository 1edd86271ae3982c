#pragma once

#include "rules/BrovikPendingTile.h"
#include "rules/RandomDraw.h"

#include <vector>

// The catalogue of the 30 piece shapes in their 12 groups, and the dealer that picks a shape
// for every new waiting piece. One object per process: built once at launch, never changed,
// so pointers to its shapes stay valid for the life of the process.
class PendingTileManager {
public:
    static constexpr int kGroupCount = 12;

    PendingTileManager();
    explicit PendingTileManager(rules::RandomDraw draw);
    PendingTileManager(const PendingTileManager&) = delete;
    PendingTileManager& operator=(const PendingTileManager&) = delete;

    // Fills the catalogue with the 30 shapes. Run once, right after construction.
    void build();

    // Deals a shape for a game with the given running score; nullptr only when the chosen
    // group is out of reach or empty (never with the built table).
    const BrovikPendingTile* randTiles(int score);
    // The bomb game deals exactly as the classic one, from the same state.
    const BrovikPendingTile* randBombTiles(int score);

    // The shape with this identity, counted as a deal for the heavy-group rule;
    // nullptr (and no change) for an identity outside the table.
    const BrovikPendingTile* getTiles(int group, int index);

    const std::vector<std::vector<BrovikPendingTile>>& groups() const { return groups_; }
    // Group numbers of the latest deals, newest first.
    const std::vector<int>& recentGroups() const { return recentGroups_; }
    void setRandomDraw(rules::RandomDraw draw) { draw_ = std::move(draw); }

    // How far a deal reaches into the harder groups for a draw u (0..999) at a score: groups 9,
    // 10 and 11 come into reach at 3000, 6000 and 12000. Example: u 999 at score 3004 gives 3000.
    static int dealReach(int u, int score);
    static constexpr int kReachOfGroup9 = 3000;
    static constexpr int kReachOfGroup10 = 6000;
    static constexpr int kReachOfGroup11 = 12000;

    // Groups 8, 10 and 11 (3 x 3 square, U of five, plus) are heavy: after one of them the
    // next three deals come from groups 0 to 7.
    static bool isHeavyGroup(int group) { return group == 8 || group == 10 || group == 11; }

private:
    const BrovikPendingTile* deal(int score);

    std::vector<std::vector<BrovikPendingTile>> groups_;
    std::vector<int> recentGroups_;
    rules::RandomDraw draw_;
};
