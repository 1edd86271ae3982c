#include "screens/game/BrovikBombGameLayer.h"

#include "rules/game/Game.h"
#include "screens/sprites/BrovikGameElement.h"
#include "services/manager/BrovikGameManage.h"
#include "services/manager/GameEnvironment.h"
#include "services/manager/ProcessState.h"

#include "engine/actions/Actions.h"

int& BrovikBombGameLayer::curTouchId = ProcessState::get().bombTouchId;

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

int BrovikBombGameLayer::storedBestScore() const {
    return BrovikGameManage::playerData.bombMaxScore();
}

int BrovikBombGameLayer::getQuietMoveCount() const {
    return game != nullptr ? game->quietMoveCount() : 0;
}

void BrovikBombGameLayer::checkToCrush() {
    GameScreen::checkToCrush();
    if (lastDrop.placed && !lastDrop.cleared()) {
        notifyBomb();
        randBomb();
    }
}

void BrovikBombGameLayer::notifyBomb() {
    for (const rules::BombTick& tick : lastDrop.bombsCounted) {
        gridElements[static_cast<std::size_t>(tick.cell)]->setBombCount(tick.count);
    }
    if (lastDrop.startsShake) {
        shakeScreen();
    }
}

void BrovikBombGameLayer::randBomb() {
    if (lastDrop.armedCell >= 0) {
        gridElements[static_cast<std::size_t>(lastDrop.armedCell)]->changeToBomb();
    }
}

void BrovikBombGameLayer::shakeScreen() {
    if (!shaking) {
        restingPlace = getPosition();
    }
    shaking = true;
    std::vector<eng::RefPtr<eng::Action>> steps;
    for (const eng::Vec2& move : kShakeMoves) {
        steps.push_back(eng::MoveBy::create(kShakeStep, move));
    }
    steps.push_back(eng::CallFunc::create([this] { shaking = false; }));
    auto shake = eng::Sequence::create(std::move(steps));
    shake->setTag(kShakeTag);
    runAction(std::move(shake));
}

void BrovikBombGameLayer::onRestart() {
    if (shaking) {
        stopActionByTag(kShakeTag);
        setPosition(restingPlace);
        shaking = false;
    }
}
