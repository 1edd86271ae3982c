#pragma once

#include "rules/Board.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// A board cell that logs the display calls the rules make on it, in the order made, into a
// log shared by all cells of its board: "color 27 -1", "arm 27", "count 27 8" (27 = row * 8 +
// col). The rule state changes exactly as on a plain cell.
class RecordingCell final : public rules::BoardCell {
public:
    RecordingCell(int cellRow, int cellCol, std::vector<std::string>& log)
        : BoardCell(cellRow, cellCol), log_(log) {}

    void setMyColor(int color) override {
        log_.push_back("color " + std::to_string(index()) + " " + std::to_string(color));
        BoardCell::setMyColor(color);
    }
    void changeToBomb() override {
        log_.push_back("arm " + std::to_string(index()));
        BoardCell::changeToBomb();
    }
    void setBombCount(int count) override {
        log_.push_back("count " + std::to_string(index()) + " " + std::to_string(count));
        BoardCell::setBombCount(count);
    }

private:
    int index() const { return row * rules::Board::kSize + col; }

    std::vector<std::string>& log_;
};

// 64 recording cells behind a Board.
class RecordingBoard {
public:
    RecordingBoard() {
        for (int i = 0; i < rules::Board::kCellCount; ++i) {
            auto& cell = cells_[static_cast<std::size_t>(i)];
            cell = std::make_unique<RecordingCell>(i / rules::Board::kSize, i % rules::Board::kSize,
                                                   log);
            board_.setCell(i, cell.get());
        }
    }
    RecordingBoard(const RecordingBoard&) = delete;
    RecordingBoard& operator=(const RecordingBoard&) = delete;

    rules::Board& board() { return board_; }

    std::vector<std::string> log;

private:
    std::array<std::unique_ptr<RecordingCell>, rules::Board::kCellCount> cells_;
    rules::Board board_;
};

// Puts a block of a colour on a cell directly, as a finished drop leaves it.
inline void fillCell(rules::BoardCell& cell, int color) {
    cell.setMyColor(color);
    cell.isFilled = true;
    cell.isTips = false;
}

// Makes a filled cell a bomb with a count directly, without the display calls.
inline void placeBomb(rules::BoardCell& cell, int count) {
    cell.isFilled = true;
    cell.isBomb = true;
    cell.bombCount = count;
}
