#include "screens/game/GameScreen.h"

#include "rules/BrovikPendingTile.h"
#include "rules/GameOver.h"
#include "rules/LineClear.h"
#include "rules/Placement.h"
#include "screens/Navigation.h"
#include "screens/common/Background.h"
#include "screens/common/DesignResolution.h"
#include "screens/sprites/BrovikGameElement.h"
#include "screens/sprites/BrovikPendingElement.h"
#include "screens/sprites/BrovikPendingNode.h"
#include "services/manager/BrovikGameManage.h"
#include "services/platform/GloablPlatform.h"
#include "util/BrovikStringConverter.h"

#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLookup.h"

#include <algorithm>

namespace {

const eng::Color4B kLayerColour{39, 39, 41, 255};
constexpr float kSlotStep = 2.89f * 82.0f; // 236.98 between slot centres
constexpr float kSlotSize = 205.0f;
constexpr float kSlotCentreY = 230.4f;
constexpr float kWaitingScale = 0.48f;
constexpr float kOpeningMove = 0.4f;
constexpr float kCloseUpMove = 0.3f;
constexpr float kLiftScaleTime = 0.06f;
constexpr float kLetGoTime = 0.2f;
constexpr float kGlideTime = 0.1f;
constexpr float kQuietTestDelay = 0.4f;
constexpr float kClearTestDelay = 0.8f;
constexpr float kGameOverDelay = 1.0f;
constexpr float kClearEffectLife = 0.5f;
constexpr int kScoreCountStep = 3;
// How far off the right edge each opening piece starts: left, middle, right.
constexpr float kOpeningOffsets[3] = {160.0f, 360.0f, 560.0f};

std::string numberText(int value) {
    return BrovikStringConverter::toString(static_cast<std::int32_t>(value), 0, ' ', 0);
}

rules::PointF toRules(eng::Vec2 v) {
    return {v.x, v.y};
}
eng::Vec2 toEngine(rules::PointF p) {
    return {p.x, p.y};
}

eng::Rect slotRectAround(eng::Vec2 centre) {
    return {centre.x - kSlotSize * 0.5f, centre.y - kSlotSize * 0.5f, kSlotSize, kSlotSize};
}

} // namespace

GameScreen::GameScreen() = default;

GameScreen::~GameScreen() = default;

bool GameScreen::initScreen() {
    applyDesignResolution();
    const eng::Director& director = eng::Director::getInstance();
    const eng::Size visible = director.getVisibleSize();
    visibleWidth = visible.width;
    visibleHeight = visible.height;
    if (!initWithColor(kLayerColour, visible.width, visible.height)) {
        return false;
    }
    gridElements.fill(nullptr);
    for (int i = 0; i < rules::Board::kCellCount; ++i) {
        board.setCell(i, nullptr);
    }

    addScreenBackground(*this);
    const eng::Vec2 centre =
        director.getVisibleOrigin() + eng::Vec2(visible.width, visible.height) * 0.5f;
    auto frame = eng::Sprite::create("dongri_youxi.png");
    frame->setPosition(centre);
    addChild(std::move(frame));
    auto panel = eng::Sprite::create("bottom_pannel.png");
    panel->setPosition(centre.x, centre.y - 640.0f);
    addChild(std::move(panel));

    const float offsetY = BrovikGameManage::offsetY;
    if (auto layout = eng::LayoutReader::createFromFile("game.ExportJson")) {
        eng::Widget* root = layout.get();
        addChild(std::move(layout), kLayoutZ);
        const std::pair<const char*, float> tops[] = {
            {"topleft", 0.0f}, {"topmiddle", visible.width * 0.5f}, {"topright", visible.width}};
        for (auto [name, x] : tops) {
            if (eng::Widget* w = eng::seekWidgetByName(root, name)) {
                w->setPositionX(x);
                w->setPositionY(w->getPositionY() + offsetY);
            }
        }
        if (auto* prev = eng::seekWidgetByName<eng::Button>(root, "btnprev")) {
            prev->addTouchEventListener([this](eng::Widget* sender, eng::TouchEventType type) {
                enterBtnPrev(sender, type);
            });
        }
        if (auto* replay = eng::seekWidgetByName<eng::Button>(root, "btnreplay")) {
            replay->addTouchEventListener([this](eng::Widget* sender, eng::TouchEventType type) {
                enterBtnRefresh(sender, type);
            });
        }
        curScoreLabel = eng::seekWidgetByName<eng::TextAtlas>(root, "curScore");
        maxScoreLabel = eng::seekWidgetByName<eng::TextAtlas>(root, "maxScore_dongri");
        showScoreLabel(0);
        refreshBestLabel();
    }

    slotCenter = {visible.width * 0.5f, offsetY + kSlotCentreY};
    for (int slot = 0; slot < 3; ++slot) {
        slotRects[static_cast<std::size_t>(slot)] = slotRectAround(getSlotCentre(slot));
    }
    boardOrigin = toEngine(rules::boardOrigin(visible.width, offsetY));

    auto listener = eng::TouchListener::create();
    listener->onTouchBegan = [this](const eng::Touch& t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](const eng::Touch& t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](const eng::Touch& t) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](const eng::Touch& t) { onTouchCancelled(t); };
    addEventListener(std::move(listener));

    score = 0;
    showScore = 0;
    scheduleUpdate();

    if (hasSavedGame()) {
        loadFromArchieve();
        checkGameOver();
    } else {
        restart();
    }
    return true;
}

eng::Vec2 GameScreen::getSlotCentre(int slot) const {
    return slotCenter + eng::Vec2(static_cast<float>(slot - 1) * kSlotStep, 0.0f);
}

// Game start --------------------------------------------------------------------------------

void GameScreen::restart() {
    curPendingNode = nullptr;
    touchId() = -1;
    onRestart();
    discardSavedGame();
    removeCells();
    showScoreLabel(0);
    refreshBestLabel();
    createCells();
    score = 0;
    showScore = 0;
    removePendingNodes();
    std::array<const BrovikPendingTile*, 3> shapes{};
    for (auto& shape : shapes) {
        shape = dealShape();
    }
    dealOpeningPieces(shapes);
    BrovikGameManage::playSoundEffect("tilewind.mp3");
    isGameOver = false;
    GloablPlatform::prepareFullAd();
}

void GameScreen::loadFromArchieve() {
    score = savedScore();
    showScore = score;
    showScoreLabel(score);
    refreshBestLabel();
    createCells();
    restoreSavedBoard();
    removePendingNodes();
    dealOpeningPieces(restoreSavedPieces());
    BrovikGameManage::playSoundEffect("tilewind.mp3");
    isGameOver = false;
    GloablPlatform::prepareFullAd();
}

void GameScreen::createCells() {
    for (int r = 0; r < rules::Board::kSize; ++r) {
        for (int c = 0; c < rules::Board::kSize; ++c) {
            auto cell = BrovikGameElement::create(r, c);
            cell->setPosition(getPointByRowCol(r, c));
            BrovikGameElement* raw = cell.get();
            addChild(std::move(cell), kCellZ);
            raw->setMyColor(rules::BoardCell::kEmptyColor);
            gridElements[static_cast<std::size_t>(r * 8 + c)] = raw;
            board.setCell(r * 8 + c, raw);
        }
    }
}

void GameScreen::removeCells() {
    for (std::size_t i = 0; i < gridElements.size(); ++i) {
        if (gridElements[i] != nullptr) {
            gridElements[i]->removeFromParent();
            gridElements[i] = nullptr;
        }
        board.setCell(static_cast<int>(i), nullptr);
    }
}

void GameScreen::removePendingNodes() {
    for (BrovikPendingNode* piece : pendingNodes) {
        piece->removeFromParent();
    }
    pendingNodes.clear();
}

BrovikPendingNode* GameScreen::makePiece(const BrovikPendingTile* shape) {
    auto piece = BrovikPendingNode::create();
    piece->shape = shape;
    piece->configData();
    BrovikPendingNode* raw = piece.get();
    addChild(std::move(piece), kPieceZ);
    return raw;
}

void GameScreen::dealOpeningPieces(const std::array<const BrovikPendingTile*, 3>& shapes) {
    for (int slot = 0; slot < 3; ++slot) {
        BrovikPendingNode* piece = makePiece(shapes[static_cast<std::size_t>(slot)]);
        piece->homePos = getSlotCentre(slot) - piece->getOrginPos();
        piece->touchRect = slotRects[static_cast<std::size_t>(slot)];
        pendingNodes.push_back(piece);
        piece->setPosition(visibleWidth + piece->pieceSize.width + kOpeningOffsets[slot],
                           piece->homePos.y);
        piece->setScale(kWaitingScale);
        piece->runAction(eng::MoveTo::create(kOpeningMove, piece->homePos));
    }
}

void GameScreen::refreshBestLabel() {
    if (maxScoreLabel != nullptr) {
        maxScoreLabel->setString(numberText(storedBestScore()));
    }
}

void GameScreen::showScoreLabel(int value) {
    if (curScoreLabel != nullptr) {
        curScoreLabel->setString(numberText(value));
    }
}

// Placement ---------------------------------------------------------------------------------

eng::Vec2 GameScreen::getPointByRowCol(int row, int col) const {
    return toEngine(rules::getPointByRowCol(toRules(boardOrigin), row, col));
}

void GameScreen::getRowAndColByPoint(eng::Vec2 point, int& row, int& col) const {
    const rules::RowCol cell = rules::getRowAndColByPoint(toRules(boardOrigin), toRules(point));
    row = cell.row;
    col = cell.col;
}

rules::RowCol GameScreen::anchorCell(const BrovikPendingNode* piece) const {
    if (piece == nullptr || piece->anchorElement == nullptr) {
        return {-1, -1};
    }
    // The centre of the anchor block in world space.
    const eng::Vec2 world = piece->convertToWorldSpace(piece->anchorElement->getPosition());
    return rules::getRowAndColByPoint(toRules(boardOrigin), toRules(world));
}

bool GameScreen::matchTileByRowAndCol(BrovikPendingNode* piece, int row, int col) {
    return rules::matchTileByRowAndCol(board, *piece, row, col);
}

void GameScreen::resetTipsTiles() {
    rules::resetTipsTiles(board);
}

void GameScreen::showTipsTiles() {
    if (curPendingNode != nullptr) {
        rules::showTipsTiles(board, curPendingNode->color());
    }
}

bool GameScreen::matchTiles() {
    if (curPendingNode == nullptr) {
        return false;
    }
    return rules::matchTiles(board, *curPendingNode, anchorCell(curPendingNode), lastHoverCell);
}

bool GameScreen::canPlace() {
    if (curPendingNode == nullptr) {
        return false;
    }
    return rules::canPlace(board, *curPendingNode, anchorCell(curPendingNode));
}

// Clearing and scoring ----------------------------------------------------------------------

void GameScreen::checkToCrush() {
    const rules::CrushResult found = rules::checkToCrush(board);
    crushLineCount = found.crushLineCount;
    for (int index : found.crushList) {
        crushList.push_back(gridElements[static_cast<std::size_t>(index)]);
    }
    if (!crushList.empty()) {
        crushPendingTiles();
        return;
    }
    if (curPendingNode != nullptr) {
        const int gain = rules::lineGain(curPendingNode->getScore(), 0);
        addToScore(gain);
        animScore(getMatchPos(), gain);
    }
    scheduleGameOverTest(kQuietTestDelay);
    onQuietPlacement();
}

void GameScreen::pushToCrushList(const std::vector<BrovikGameElement*>& cells) {
    for (BrovikGameElement* cell : cells) {
        if (std::find(crushList.begin(), crushList.end(), cell) == crushList.end()) {
            crushList.push_back(cell);
        }
    }
}

void GameScreen::crushPendingTiles() {
    for (BrovikGameElement* cell : crushList) {
        cell->stopAllActions();
        // A fade-in cut short would leave the tile see-through.
        cell->setOpacity(255);
        cell->setMyColor(rules::BoardCell::kEmptyColor);
        auto effect = eng::Armature::create("brovikxiaochu");
        effect->setPosition(cell->getPosition());
        eng::Armature* raw = effect.get();
        addChild(std::move(effect), kEffectZ);
        raw->getAnimation()->play("Animation1");
        raw->scheduleOnce([raw](float) { raw->removeFromParent(); }, kClearEffectLife, "remove");
        cell->isFilled = false;
    }
    crushList.clear();
    BrovikGameManage::playSoundEffect("crushline.mp3");
    scheduleGameOverTest(kClearTestDelay);
    if (curPendingNode != nullptr) {
        const int gain = rules::lineGain(curPendingNode->getScore(), crushLineCount);
        addToScore(gain);
        animScore(getMatchPos(), gain);
    }
}

eng::Vec2 GameScreen::getMatchPos() const {
    if (curPendingNode == nullptr) {
        return boardOrigin;
    }
    return toEngine(rules::getMatchPos(toRules(boardOrigin), *curPendingNode));
}

void GameScreen::animScore(eng::Vec2 point, int amount) {
    auto number =
        eng::LabelAtlas::create(numberText(amount), "jiahao_shuzi_28034.png", 28, 34, '0');
    number->setAnchorPoint({0.0f, 0.5f});
    number->setPosition(point + eng::Vec2(3.0f, 0.0f));
    auto plus = eng::Sprite::createWithSpriteFrameName("jiahao.png");
    plus->setAnchorPoint({1.0f, 0.5f});
    plus->setPosition(point + eng::Vec2(-3.0f, 0.0f));
    plus->setScale(1.1f);

    auto floatAway = [] {
        return eng::Sequence::create({
            eng::EaseExponentialOut::create(eng::MoveBy::create(0.5f, {0.0f, 205.0f})),
            eng::Spawn::create({eng::EaseSineIn::create(eng::MoveBy::create(0.6f, {0.0f, -205.0f})),
                                eng::FadeOut::create(0.6f)}),
            eng::RemoveSelf::create(),
        });
    };
    number->runAction(floatAway());
    plus->runAction(floatAway());
    addChild(std::move(number), kGainZ);
    addChild(std::move(plus), kGainZ);
}

// Game over ---------------------------------------------------------------------------------

bool GameScreen::noMatchTiles(BrovikPendingNode* piece) {
    return rules::noMatchTiles(board, *piece);
}

void GameScreen::scheduleGameOverTest(float delay) {
    // An action, not a keyed schedule: several drops in a row each keep their own test.
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(delay), eng::CallFunc::create([this] { checkGameOver(); })}));
}

void GameScreen::checkGameOver() {
    std::vector<const rules::PiecePlacement*> waiting(pendingNodes.begin(), pendingNodes.end());
    const rules::GameOverCheck check = rules::checkGameOver(board, waiting);
    for (std::size_t i = 0; i < pendingNodes.size(); ++i) {
        const std::uint8_t opacity = check.fitsNowhere[i] ? 100 : 255;
        for (const auto& child : pendingNodes[i]->getChildren()) {
            if (child->getLocalZOrder() == BrovikPendingNode::kBlockZOrder) {
                child->setOpacity(opacity);
            }
        }
    }
    isGameOver = check.isGameOver;
    if (isGameOver) {
        runAction(eng::Sequence::create({eng::DelayTime::create(kGameOverDelay),
                                         eng::CallFunc::create([this] { showGameOver(); })}));
    }
}

void GameScreen::showGameOver() {
    isGameOver = true;
    discardSavedGame();
    BrovikGameManage::playSoundEffect("GameOver.mp3");
    const float w = visibleWidth;
    const float h = visibleHeight;
    auto banner = eng::Sprite::createWithSpriteFrameName("over_brovik.png");
    banner->setPosition(w * 0.5f, 1.15f * h);
    BrovikGameManage::TotalScore = score;
    offerBestScore(score);
    banner->runAction(eng::Sequence::create({
        eng::MoveTo::create(0.4f, {w * 0.5f, 0.55f * h}),
        eng::MoveTo::create(0.1f, {w * 0.5f, 0.5f * h}),
        eng::DelayTime::create(1.0f),
        eng::MoveTo::create(0.6f, {w * 0.5f, 1.15f * h}),
        eng::CallFunc::create([] { GloablPlatform::showFullAd(); }),
        eng::DelayTime::create(0.4f),
        eng::CallFunc::create([this] { navigation::openGameOverOverlay(*this); }),
    }));
    addChild(std::move(banner), kBannerZ);
}

// Waiting pieces ----------------------------------------------------------------------------

void GameScreen::fadeIn(BrovikPendingNode* piece, eng::Vec2 point) {
    piece->setLocalZOrder(kHeldPieceZ);
    piece->stopAllActions();
    piece->runAction(eng::ScaleTo::create(kLiftScaleTime, 1.0f));
    piece->setPosition(point + piece->getOffsetSize());
    piece->touchDownEvent();
}

void GameScreen::fadeOut(BrovikPendingNode* piece) {
    piece->setLocalZOrder(kPieceZ);
    piece->runAction(eng::Spawn::create({eng::ScaleTo::create(kLetGoTime, kWaitingScale),
                                         eng::MoveTo::create(kLetGoTime, piece->homePos)}));
    piece->touchUpEvent();
}

void GameScreen::removePendingNode(BrovikPendingNode* piece) {
    const auto it = std::find(pendingNodes.begin(), pendingNodes.end(), piece);
    if (it != pendingNodes.end()) {
        pendingNodes.erase(it);
    }
    piece->touchUpEvent();
    moveToMatch(piece);
    bornPendingNode();
    resetAllPendingNode();
}

void GameScreen::moveToMatch(BrovikPendingNode* piece) {
    const rules::RowCol cell = anchorCell(piece);
    const eng::Vec2 target = getPointByRowCol(cell.row, cell.col);
    const eng::Vec2 anchorInPiece =
        piece->anchorElement != nullptr ? piece->anchorElement->getPosition() : eng::Vec2{};
    piece->runAction(eng::Sequence::create(
        {eng::MoveTo::create(kGlideTime, target - anchorInPiece), eng::RemoveSelf::create()}));
}

void GameScreen::bornPendingNode() {
    BrovikPendingNode* piece = makePiece(dealShape());
    piece->setScale(kWaitingScale);
    piece->setPosition(visibleWidth + piece->pieceSize.width + kOpeningOffsets[0],
                       getSlotCentre(2).y - piece->getOrginPos().y);
    pendingNodes.push_back(piece);
}

void GameScreen::resetAllPendingNode() {
    for (std::size_t i = 0; i < pendingNodes.size(); ++i) {
        BrovikPendingNode* piece = pendingNodes[i];
        const eng::Vec2 centre = getSlotCentre(static_cast<int>(i));
        piece->touchRect = slotRectAround(centre);
        piece->homePos = centre - piece->getOrginPos();
        piece->setLocalZOrder(kPieceZ);
        piece->runAction(eng::MoveTo::create(kCloseUpMove, piece->homePos));
    }
}

// Buttons and frames ------------------------------------------------------------------------

void GameScreen::enterBtnPrev(eng::Widget*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) {
        return;
    }
    BrovikGameManage::playSoundEffect("button.mp3");
    navigation::openPauseOverlay(*this);
}

void GameScreen::enterBtnRefresh(eng::Widget*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) {
        return;
    }
    BrovikGameManage::playSoundEffect("button.mp3");
    navigation::toMainMenu();
}

void GameScreen::update(float) {
    if (showScore < score) {
        showScore = std::min(showScore + kScoreCountStep, score);
        showScoreLabel(showScore);
    }
    // Nothing to count until the next gain: let the window loop sleep while the game is still.
    if (showScore >= score) {
        unscheduleUpdate();
    }
}

void GameScreen::addToScore(int gain) {
    score += gain;
    scheduleUpdate();
}

// Touches -----------------------------------------------------------------------------------

bool GameScreen::onTouchBegan(const eng::Touch& touch) {
    if (isGameOver) {
        return true;
    }
    if (touchId() != -1 && touchId() != touch.getId()) {
        return true;
    }
    const eng::Vec2 p = touch.getLocation();
    for (BrovikPendingNode* piece : pendingNodes) {
        if (!piece->touchRect.containsPoint(p)) {
            continue;
        }
        if (piece == curPendingNode) {
            return true;
        }
        if (curPendingNode != nullptr) {
            fadeOut(curPendingNode);
        }
        curPendingNode = piece;
        fadeIn(piece, p);
        touchId() = touch.getId();
        return true;
    }
    if (curPendingNode != nullptr) {
        fadeOut(curPendingNode);
        curPendingNode = nullptr;
    }
    return true;
}

void GameScreen::onTouchMoved(const eng::Touch& touch) {
    if (isGameOver) {
        if (curPendingNode != nullptr) {
            fadeOut(curPendingNode);
            curPendingNode = nullptr;
        }
        return;
    }
    if (touch.getId() != touchId()) {
        return;
    }
    if (curPendingNode != nullptr) {
        curPendingNode->setPosition(touch.getLocation() + curPendingNode->getOffsetSize());
        matchTiles();
    }
}

void GameScreen::onTouchEnded(const eng::Touch& touch) {
    if (isGameOver) {
        if (curPendingNode != nullptr) {
            fadeOut(curPendingNode);
        }
        curPendingNode = nullptr;
        touchId() = -1;
        return;
    }
    if (touch.getId() != touchId()) {
        return;
    }
    if (curPendingNode == nullptr) {
        touchId() = -1;
        return;
    }
    // Keeps the piece alive through the drop: its glide removes it from the screen.
    const eng::RefPtr<eng::Node> keep(curPendingNode);
    BrovikPendingNode* piece = curPendingNode;
    const bool ok = canPlace();
    rules::commitPlacement(board, piece->color(), ok);
    if (ok) {
        removePendingNode(piece);
        checkToCrush();
        BrovikGameManage::playSoundEffect("movesuccess.mp3");
        saveMatrixData();
    } else {
        BrovikGameManage::playSoundEffect("movefail.mp3");
        fadeOut(piece);
    }
    curPendingNode = nullptr;
    touchId() = -1;
}

void GameScreen::onTouchCancelled(const eng::Touch& touch) {
    if (touch.getId() != touchId() && !isGameOver) {
        return;
    }
    if (curPendingNode != nullptr) {
        resetTipsTiles();
        fadeOut(curPendingNode);
    }
    curPendingNode = nullptr;
    touchId() = -1;
}
