#include "screens/game/BrovikBombGameLayer.h"

#include "rules/BombRules.h"
#include "rules/PendingTileManager.h"
#include "rules/records/SavedGame.h"
#include "screens/sprites/BrovikPendingNode.h"
#include "services/manager/BrovikGameManage.h"
#include "services/manager/GameEnvironment.h"

#include "engine/actions/Actions.h"

int BrovikBombGameLayer::curTouchId = -1;

namespace {

constexpr float kShakeStep = 0.04f;
// Ten small jolts that add up to nothing, so the screen ends where it started.
const eng::Vec2 kShakeMoves[10] = {{-8, -1}, {16, 2}, {-16, -2}, {16, 2}, {-8, -1},
                                   {-8, -1}, {16, 2}, {-16, -2}, {16, 2}, {-8, -1}};

} // namespace

eng::RefPtr<BrovikBombGameLayer> BrovikBombGameLayer::create() {
    auto layer = eng::makeRef<BrovikBombGameLayer>();
    if (!layer->initScreen()) {
        return nullptr;
    }
    return layer;
}

BrovikBombGameLayer::BrovikBombGameLayer() {
    gEnv->bombGameLayer = this;
}

BrovikBombGameLayer::~BrovikBombGameLayer() {
    if (gEnv->bombGameLayer == this) {
        gEnv->bombGameLayer = nullptr;
    }
}

const BrovikPendingTile* BrovikBombGameLayer::dealShape() {
    return gEnv->tileManager != nullptr ? gEnv->tileManager->randBombTiles(score) : nullptr;
}

int BrovikBombGameLayer::storedBestScore() const {
    return BrovikGameManage::playerData.bombMaxScore();
}

bool BrovikBombGameLayer::hasSavedGame() const {
    return BrovikGameManage::validBombMatrixData();
}

void BrovikBombGameLayer::discardSavedGame() {
    BrovikGameManage::resetBombMatrixData();
    BrovikGameManage::playerBombMatrixData.setScore(0);
    BrovikGameManage::saveData();
}

int BrovikBombGameLayer::savedScore() const {
    return BrovikGameManage::playerBombMatrixData.score();
}

void BrovikBombGameLayer::restoreSavedBoard() {
    rules::restoreBombBoard(BrovikGameManage::playerBombMatrixData, board);
    quietMoveCount = BrovikGameManage::playerBombMatrixData.quietMoveCount();
}

std::array<const BrovikPendingTile*, 3> BrovikBombGameLayer::restoreSavedPieces() {
    if (gEnv->tileManager == nullptr) {
        return {};
    }
    return rules::restoreBombPieces(BrovikGameManage::playerBombMatrixData, *gEnv->tileManager,
                                    score);
}

void BrovikBombGameLayer::saveMatrixData() {
    std::vector<const BrovikPendingTile*> shapes;
    for (const BrovikPendingNode* piece : pendingNodes) {
        shapes.push_back(piece->shape);
    }
    rules::writeBombGame(BrovikGameManage::playerBombMatrixData, board, shapes, score,
                         quietMoveCount);
    BrovikGameManage::saveData();
}

void BrovikBombGameLayer::offerBestScore(int finalScore) {
    BrovikGameManage::setBombGameMaxScore(finalScore);
}

void BrovikBombGameLayer::checkGameOver() {
    if (isGameOver) {
        return;
    }
    GameScreen::checkGameOver();
}

void BrovikBombGameLayer::onQuietPlacement() {
    notifyBomb();
    ++quietMoveCount;
    if (quietMoveCount % rules::kBombArmingPeriod == 0) {
        randBomb();
    }
}

void BrovikBombGameLayer::notifyBomb() {
    rules::notifyBomb(board, [this](rules::BoardCell&) { shakeScreen(); });
}

void BrovikBombGameLayer::randBomb() {
    rules::randBomb(board, quietMoveCount, rules::cRandDraw);
}

void BrovikBombGameLayer::shakeScreen() {
    isGameOver = true;
    std::vector<eng::RefPtr<eng::Action>> steps;
    for (const eng::Vec2& move : kShakeMoves) {
        steps.push_back(eng::MoveBy::create(kShakeStep, move));
    }
    steps.push_back(eng::CallFunc::create([this] { showGameOver(); }));
    runAction(eng::Sequence::create(std::move(steps)));
}
