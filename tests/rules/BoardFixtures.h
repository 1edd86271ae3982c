#pragma once

#include "rules/Board.h"
#include "rules/PendingTileManager.h"
#include "rules/PiecePlacement.h"

#include <string>
#include <vector>

// Small helpers to set up boards and pieces by picture.
namespace boardtest {

// A catalogue built once for the tests of this program.
inline PendingTileManager& catalogue() {
    static PendingTileManager* c = [] {
        auto* m = new PendingTileManager(); // lives for the whole test program, like the game's
        m->build();
        return m;
    }();
    return *c;
}

inline rules::PiecePlacement piece(int group, int index) {
    return rules::PiecePlacement::fromShape(
        &catalogue().groups()[static_cast<std::size_t>(group)][static_cast<std::size_t>(index)]);
}

// Fills the cells drawn as '#' (8 rows of 8 characters; '.' stays empty) with colour 0.
inline void fill(rules::Board& board, const std::vector<std::string>& rows) {
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            if (rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#') {
                board.cell(r, c).setMyColor(0);
                board.cell(r, c).isFilled = true;
            }
        }
    }
}

// The board drawn back: '#' filled, '+' marked, '.' neither.
inline std::vector<std::string> picture(const rules::Board& board) {
    std::vector<std::string> rows;
    for (int r = 0; r < 8; ++r) {
        std::string row;
        for (int c = 0; c < 8; ++c) {
            const rules::BoardCell& cell = board.cell(r, c);
            row += cell.isFilled ? '#' : cell.isTips ? '+' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace boardtest
