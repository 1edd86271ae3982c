/*
 * Rates a board for the bot by counting features on bit masks and adding them up with weights.
 * Bits lie in row-major order, so a shift by 1 compares neighbours in a row and a shift by
 * fast::kSize neighbours in a column. Sideways shifts run over row ends and need column masks;
 * vertical ones push in zeros, which read as not empty.
 */
#include "rules/bot/BoardEvaluation.h"

namespace rules::bot {

using fast::CellMask;

namespace {

// Columns 0 .. last (a run starting there still ends inside its row).
constexpr CellMask columnsUpTo(int last) {
    CellMask mask = 0;
    for (int c = 0; c <= last; ++c) {
        mask |= fast::colMask(c);
    }
    return mask;
}

// Cells that start a run of `length` empty cells to the right.
CellMask rowRuns(CellMask empty, int length) {
    CellMask runs = empty;
    for (int k = 1; k < length; ++k) {
        // After step k a bit survives only if its cell and the k cells to its right are empty.
        runs &= empty >> k;
    }
    // Drops starts whose run would continue in the next row: for length 3 only columns 0..5
    // remain.
    return runs & columnsUpTo(fast::kSize - length);
}

// Cells that start a run of `length` empty cells downward.
CellMask columnRuns(CellMask empty, int length) {
    CellMask runs = empty;
    for (int k = 1; k < length; ++k) {
        runs &= empty >> (fast::kSize * k);
    }
    return runs;
}

} // namespace

BoardFeatures boardFeatures(const fast::FastBoard& board) {
    BoardFeatures features;
    const CellMask filled = board.filled;
    const CellMask empty = ~filled;
    features.filled = fast::cellCount(filled);

    const CellMask leftEmpty = (empty << 1) & fast::kNotFirstCol;
    const CellMask rightEmpty = (empty >> 1) & fast::kNotLastCol;
    const CellMask upEmpty = empty << fast::kSize;
    const CellMask downEmpty = empty >> fast::kSize;
    // A hole is an empty cell with no empty neighbour on its four sides; the board edge counts as
    // blocked.
    features.holes = fast::cellCount(empty & ~(leftEmpty | rightEmpty | upEmpty | downEmpty));

    // The XOR sets a bit where two neighbours differ, so each pair counts once. The last column
    // and last row are masked off because they have no partner to the right or below.
    features.transitions = fast::cellCount((filled ^ (filled >> 1)) & fast::kNotLastCol) +
                           fast::cellCount((filled ^ (filled >> fast::kSize)) & ~fast::rowMask(7));

    const CellMask three = rowRuns(empty, 3);
    // A bit left here is the top left cell of an empty 3 x 3 square: runs of three start in the
    // same column on three successive rows.
    features.squareFits = (three & (three >> fast::kSize) & (three >> (2 * fast::kSize))) != 0;
    features.barDirections = (rowRuns(empty, 4) != 0 ? 1 : 0) + (columnRuns(empty, 4) != 0 ? 1 : 0);

    // Each pass takes the lowest set bit, and rest &= rest - 1 then clears it.
    for (CellMask rest = board.bombs; rest != 0; rest &= rest - 1) {
        const int count = board.bombCount[static_cast<std::size_t>(std::countr_zero(rest))];
        // Squaring lets a nearly expired bomb outweigh several fresh ones: count 9 adds 1, count 2
        // adds 64, and 0 or less adds 100.
        const int urgency = 10 - (count < 0 ? 0 : count);
        features.bombPressure += urgency * urgency;
    }
    return features;
}

double evaluateBoard(const fast::FastBoard& board, const EvaluationWeights& weights) {
    const BoardFeatures f = boardFeatures(board);
    return weights.filledCell * f.filled + weights.hole * f.holes +
           weights.transition * f.transitions + (f.squareFits ? weights.squareRoom : 0.0) +
           weights.barRoom * f.barDirections + weights.bombPressure * f.bombPressure;
}

} // namespace rules::bot
