#include "rules/RuleGame.h"

#include "rules/BombRules.h"
#include "rules/BrovikPendingTile.h"
#include "rules/GameOver.h"
#include "rules/LineClear.h"
#include "rules/PendingTileManager.h"
#include "rules/Placement.h"
#include "rules/records/PlayerRecords.h"
#include "rules/records/SavedGame.h"

#include <cassert>

namespace rules {

RuleGame::RuleGame(GameMode mode, PendingTileManager& catalogue, RandomDraw bombDraw)
    : mode_(mode), catalogue_(catalogue), bombDraw_(std::move(bombDraw)) {}

const BrovikPendingTile* RuleGame::dealShape() {
    return mode_ == GameMode::Bomb ? catalogue_.randBombTiles(score_)
                                   : catalogue_.randTiles(score_);
}

void RuleGame::restart() {
    for (int i = 0; i < Board::kCellCount; ++i) {
        BoardCell& cell = board().cell(i);
        cell.setMyColor(BoardCell::kEmptyColor);
        cell.isFilled = false;
        cell.isTips = false;
        cell.bombCount = 0;
    }
    score_ = 0;
    quietMoveCount_ = 0;
    pieces_.clear();
    for (int slot = 0; slot < 3; ++slot) {
        pieces_.push_back(PiecePlacement::fromShape(dealShape()));
    }
    dimmed_.assign(pieces_.size(), false);
    isGameOver_ = false;
}

bool RuleGame::resume(const GameRecords& records) {
    WaitingShapes shapes{};
    if (mode_ == GameMode::Classic) {
        if (!records.validMatrixData()) {
            return false;
        }
        score_ = records.playerMatrixData.score();
        restoreClassicBoard(records.playerMatrixData, board());
        shapes = restoreClassicPieces(records.playerMatrixData, catalogue_, score_);
    } else {
        if (!records.validBombMatrixData()) {
            return false;
        }
        score_ = records.playerBombMatrixData.score();
        restoreBombBoard(records.playerBombMatrixData, board());
        quietMoveCount_ = records.playerBombMatrixData.quietMoveCount();
        shapes = restoreBombPieces(records.playerBombMatrixData, catalogue_, score_);
    }
    pieces_.clear();
    for (const BrovikPendingTile* shape : shapes) {
        pieces_.push_back(PiecePlacement::fromShape(shape));
    }
    isGameOver_ = false;
    runGameOverTest();
    return true;
}

DropOutcome RuleGame::drop(int slot, int row, int col) {
    DropOutcome outcome;
    if (isGameOver_ || slot < 0 || slot >= static_cast<int>(pieces_.size())) {
        return outcome;
    }
    PiecePlacement piece = pieces_[static_cast<std::size_t>(slot)];
    outcome.placed = canPlace(board(), piece, {row, col});
    commitPlacement(board(), piece.color(), outcome.placed);
    if (!outcome.placed) {
        return outcome;
    }

    // The replacement is dealt before the line check, with the score before this drop.
    pieces_.erase(pieces_.begin() + slot);
    pieces_.push_back(PiecePlacement::fromShape(dealShape()));

    const CrushResult crush = checkToCrush(board());
    outcome.linesCleared = crush.crushLineCount;
    if (!crush.crushList.empty()) {
        for (int index : crush.crushList) {
            clearCrushedCell(board(), index);
        }
        outcome.gain = lineGain(piece.getScore(), crush.crushLineCount);
        score_ += outcome.gain;
    } else {
        outcome.gain = lineGain(piece.getScore(), 0);
        score_ += outcome.gain;
        if (mode_ == GameMode::Bomb) {
            outcome.explosions = quietPlacementBombStep(board(), quietMoveCount_, bombDraw_, {});
            if (outcome.explosions > 0) {
                isGameOver_ = true;
            }
        }
    }
    runGameOverTest();
    assert(board().isConsistent());
    return outcome;
}

void RuleGame::runGameOverTest() {
    // The bomb game's test does nothing once the game is locked (an explosion).
    if (mode_ == GameMode::Bomb && isGameOver_) {
        return;
    }
    std::vector<const PiecePlacement*> waiting;
    for (const PiecePlacement& p : pieces_) {
        waiting.push_back(&p);
    }
    const GameOverCheck check = checkGameOver(board(), waiting);
    dimmed_ = check.fitsNowhere;
    isGameOver_ = check.isGameOver;
}

void RuleGame::save(GameRecords& records, RecordStore& store) const {
    std::vector<const BrovikPendingTile*> shapes;
    for (const PiecePlacement& p : pieces_) {
        shapes.push_back(p.shape);
    }
    if (mode_ == GameMode::Classic) {
        writeClassicGame(records.playerMatrixData, board(), shapes, score_);
    } else {
        writeBombGame(records.playerBombMatrixData, board(), shapes, score_, quietMoveCount_);
    }
    records.saveData(store);
}

} // namespace rules
