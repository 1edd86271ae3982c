#include "rules/PendingTileManager.h"

#include <string_view>

namespace {

struct ShapeRow {
    int group;
    int index;
    // Five grid rows, top to bottom, separated by '/'; '#' is a block.
    std::string_view rows;
};

// Where the blocks lie inside the 5 x 5 grid is part of the shape: a waiting piece draws
// each grid cell at a fixed place, so the shapes are not moved to a corner.
constexpr ShapeRow kShapes[] = {
    {0, 0, "...../..#../...../...../....."},  // single block
    {1, 0, "...../.##../...../...../....."},  // bar of two, horizontal
    {1, 1, "..#../..#../...../...../....."},  // bar of two, vertical
    {2, 0, "...../.###./...../...../....."},  // bar of three, horizontal
    {2, 1, "..#../..#../..#../...../....."},  // bar of three, vertical
    {3, 0, "..#../..#../..#../..#../....."},  // bar of four, vertical
    {3, 1, "...../.####/...../...../....."},  // bar of four, horizontal
    {4, 0, ".#.../.###./...../...../....."},  // L of four
    {4, 1, ".##../..#../..#../...../....."},  // L of four
    {4, 2, "...#./.###./...../...../....."},  // L of four
    {4, 3, ".##../.#.../.#.../...../....."},  // L of four
    {5, 0, ".##../.#.../...../...../....."},  // corner of three
    {5, 1, ".##../..#../...../...../....."},  // corner of three
    {5, 2, "..#../.##../...../...../....."},  // corner of three
    {5, 3, ".#.../.##../...../...../....."},  // corner of three
    {6, 0, ".##../.##../...../...../....."},  // square of 2 x 2
    {7, 0, ".#.../.#.../.###./...../....."},  // corner of five
    {7, 1, ".###./...#./...#./...../....."},  // corner of five
    {7, 2, "...#./...#./.###./...../....."},  // corner of five
    {7, 3, ".###./.#.../.#.../...../....."},  // corner of five
    {8, 0, ".###./.###./.###./...../....."},  // square of 3 x 3
    {9, 0, ".#.../.##../.#.../...../....."},  // T of four
    {9, 1, ".###./..#../...../...../....."},  // T of four
    {9, 2, "..#../.##../..#../...../....."},  // T of four
    {9, 3, "..#../.###./...../...../....."},  // T of four
    {10, 0, ".##../..#../.##../...../....."}, // U of five
    {10, 1, ".#.#./.###./...../...../....."}, // U of five
    {10, 2, ".##../.#.../.##../...../....."}, // U of five
    {10, 3, ".###./.#.#./...../...../....."}, // U of five
    {11, 0, "..#../.###./..#../...../....."}, // plus of five
};

BrovikPendingTile makeTile(const ShapeRow& row) {
    BrovikPendingTile tile;
    tile.tileGroup = row.group;
    tile.tileIndex = row.index;
    int r = 0;
    int c = 0;
    for (char ch : row.rows) {
        if (ch == '/') {
            ++r;
            c = 0;
            continue;
        }
        tile.grid[r][c] = ch == '#' ? 1 : 0;
        ++c;
    }
    return tile;
}

} // namespace

PendingTileManager::PendingTileManager() : PendingTileManager(rules::cRandDraw) {}

PendingTileManager::PendingTileManager(rules::RandomDraw draw) : draw_(std::move(draw)) {}

void PendingTileManager::build() {
    groups_.reserve(kGroupCount);
    for (int g = 0; g < kGroupCount; ++g) {
        groups_.emplace_back();
    }
    for (const ShapeRow& row : kShapes) {
        groups_[static_cast<std::size_t>(row.group)].push_back(makeTile(row));
    }
}

const BrovikPendingTile* PendingTileManager::randTiles(int score) {
    return deal(score);
}

const BrovikPendingTile* PendingTileManager::randBombTiles(int score) {
    return deal(score);
}

int PendingTileManager::dealReach(int u, int score) {
    // The reach grows with the score, so harder groups only come in later games. It is worked
    // out in single precision, as the dealing has always done.
    return static_cast<int>(static_cast<float>(u) / 1000.0f * static_cast<float>(score));
}

const BrovikPendingTile* PendingTileManager::deal(int score) {
    const int groupCount = static_cast<int>(groups_.size());
    if (recentGroups_.size() >= 4) {
        recentGroups_.resize(3);
    }

    const int reach = dealReach(draw_() % 1000, score);
    int band = groupCount - 3;
    if (reach >= kReachOfGroup11) {
        band = groupCount;
    } else if (reach >= kReachOfGroup10) {
        band = groupCount - 1;
    } else if (reach >= kReachOfGroup9) {
        band = groupCount - 2;
    }
    const int drawn = draw_();
    if (band == 0) {
        return nullptr; // an unbuilt catalogue: nothing in reach
    }
    int group = drawn % band;
    if (group < 0 || group >= groupCount) {
        return nullptr;
    }

    for (int recent : recentGroups_) {
        if (isHeavyGroup(recent)) {
            group = draw_() % 8;
            break;
        }
    }
    recentGroups_.insert(recentGroups_.begin(), group);

    const auto& shapes = groups_[static_cast<std::size_t>(group)];
    const int count = static_cast<int>(shapes.size());
    if (count < 1) {
        return nullptr;
    }
    return &shapes[static_cast<std::size_t>(draw_() % count)];
}

const BrovikPendingTile* PendingTileManager::getTiles(int group, int index) {
    if (group < 0 || index < 0) {
        return nullptr;
    }
    if (group >= static_cast<int>(groups_.size())) {
        return nullptr;
    }
    const auto& shapes = groups_[static_cast<std::size_t>(group)];
    if (index >= static_cast<int>(shapes.size())) {
        return nullptr;
    }
    recentGroups_.insert(recentGroups_.begin(), group);
    return &shapes[static_cast<std::size_t>(index)];
}
