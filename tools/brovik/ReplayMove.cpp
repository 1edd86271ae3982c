/*
 * Sorts one input line into a move, a line to skip or a reason for refusal; the first failing
 * check decides.
 */
#include "tools/brovik/ReplayMove.h"

#include <sstream>

std::variant<ReplayMove, SkipLine, BadLine> parseReplayLine(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') {
        return SkipLine{};
    }
    std::istringstream in(line);
    ReplayMove move;
    if (!(in >> move.slot >> move.row >> move.col)) {
        return BadLine{"expected three integers: SLOT ROW COL"};
    }
    // Even a trailing remark is refused: "0 4 4 # x" leaves "#" here.
    std::string rest;
    if (in >> rest) {
        return BadLine{"unexpected text after SLOT ROW COL: " + rest};
    }
    if (move.slot < 0 || move.slot > 2) {
        return BadLine{"SLOT must be 0, 1 or 2"};
    }
    return move;
}
