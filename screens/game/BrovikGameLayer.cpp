#include "screens/game/BrovikGameLayer.h"

#include "rules/PendingTileManager.h"
#include "rules/records/SavedGame.h"
#include "screens/sprites/BrovikPendingNode.h"
#include "services/manager/BrovikGameManage.h"
#include "services/manager/GameEnvironment.h"

int BrovikGameLayer::curTouchId = -1;

eng::RefPtr<BrovikGameLayer> BrovikGameLayer::create() {
    auto layer = eng::makeRef<BrovikGameLayer>();
    if (!layer->initScreen()) {
        return nullptr;
    }
    return layer;
}

BrovikGameLayer::BrovikGameLayer() {
    gEnv->gameLayer = this;
}

BrovikGameLayer::~BrovikGameLayer() {
    if (gEnv->gameLayer == this) {
        gEnv->gameLayer = nullptr;
    }
}

const BrovikPendingTile* BrovikGameLayer::dealShape() {
    return gEnv->tileManager != nullptr ? gEnv->tileManager->randTiles(score) : nullptr;
}

int BrovikGameLayer::storedBestScore() const {
    return BrovikGameManage::playerData.maxScore();
}

bool BrovikGameLayer::hasSavedGame() const {
    return BrovikGameManage::validMatrixData();
}

void BrovikGameLayer::discardSavedGame() {
    BrovikGameManage::resetMatrixData();
    BrovikGameManage::playerMatrixData.setScore(0);
    BrovikGameManage::saveData();
}

int BrovikGameLayer::savedScore() const {
    return BrovikGameManage::playerMatrixData.score();
}

void BrovikGameLayer::restoreSavedBoard() {
    rules::restoreClassicBoard(BrovikGameManage::playerMatrixData, board);
}

std::array<const BrovikPendingTile*, 3> BrovikGameLayer::restoreSavedPieces() {
    if (gEnv->tileManager == nullptr) {
        return {};
    }
    return rules::restoreClassicPieces(BrovikGameManage::playerMatrixData, *gEnv->tileManager,
                                       score);
}

void BrovikGameLayer::saveMatrixData() {
    std::vector<const BrovikPendingTile*> shapes;
    for (const BrovikPendingNode* piece : pendingNodes) {
        shapes.push_back(piece->shape);
    }
    rules::writeClassicGame(BrovikGameManage::playerMatrixData, board, shapes, score);
    BrovikGameManage::saveData();
}

void BrovikGameLayer::offerBestScore(int finalScore) {
    BrovikGameManage::setGameMaxScore(finalScore);
}
