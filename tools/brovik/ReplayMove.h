#pragma once

#include <optional>
#include <string>
#include <variant>

// One move of a replay: drop the piece of a slot with its anchor block on a board cell.
struct ReplayMove {
    int slot = 0; // 0, 1, 2 = left, middle, right
    int row = 0;  // may lie off the board
    int col = 0;
};

struct SkipLine {};
struct BadLine {
    std::string reason;
};

// Reads one input line "SLOT ROW COL". Blank lines and lines starting with '#' are skipped.
std::variant<ReplayMove, SkipLine, BadLine> parseReplayLine(const std::string& line);
