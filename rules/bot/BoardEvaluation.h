#pragma once

#include "rules/fast/FastBoard.h"

namespace rules::bot {

// How much each feature of a board is worth, in points of score.
struct EvaluationWeights {
    double gain = 1.0;           // per point scored by the planned drops
    double filledCell = -3.0;    // per filled cell
    double hole = -45.0;         // per empty cell whose four neighbours are filled or the edge
    double transition = -7.0;    // per filled/empty boundary between neighbours in a row or column
    double squareRoom = 90.0;    // the 3 x 3 square fits somewhere
    double barRoom = 35.0;       // per direction in which the bar of four fits somewhere
    double bombPressure = -60.0; // per bomb, times (10 - its count) squared
    double arming = -60.0;       // per bomb the planned quiet drops will arm
    double stuckPiece = -400.0;  // per waiting piece the plan could not place
};

// The features the bots weigh, computed with a few shifts on the board mask.
struct BoardFeatures {
    int filled = 0;
    int holes = 0;
    int transitions = 0;
    bool squareFits = false;
    int barDirections = 0;
    int bombPressure = 0;
};
BoardFeatures boardFeatures(const fast::FastBoard& board);

// The value of a board after a plan: the weighted features (the plan's own gain, arming and
// stuck pieces are added by the search).
double evaluateBoard(const fast::FastBoard& board, const EvaluationWeights& weights);

} // namespace rules::bot
