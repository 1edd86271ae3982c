#include "screens/game/GameScreen.h"

#include "rules/BrovikPendingTile.h"
#include "rules/GameOver.h"
#include "rules/LineClear.h"
#include "rules/PendingTileManager.h"
#include "rules/Placement.h"
#include "rules/bot/Hint.h"
#include "rules/game/Game.h"
#include "rules/game/GameEvent.h"
#include "screens/Navigation.h"
#include "screens/common/Background.h"
#include "screens/common/DesignResolution.h"
#include "screens/common/ModalLayer.h"
#include "screens/sprites/BrovikGameElement.h"
#include "screens/sprites/BrovikPendingElement.h"
#include "screens/sprites/BrovikPendingNode.h"
#include "services/manager/BrovikGameManage.h"
#include "services/manager/GameEnvironment.h"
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
#include <bit>
#include <cmath>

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
constexpr float kClearEffectLife = 0.5f;
constexpr std::uint8_t kPreviewOpacity = 160;
constexpr std::uint8_t kDimmedOpacity = 100;
constexpr float kGainRise = 205.0f;
constexpr float kGainGap = 3.0f;
constexpr float kGainPlusScale = 1.1f;
// Room kept between the floating gain and the score labels or the screen's edges.
constexpr float kGainMargin = 4.0f;
// Half the height of the gain's digits (34 units), the plus sign being no taller.
constexpr float kGainHalfHeight = 17.0f;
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

float distance(eng::Vec2 a, eng::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The catalogue of a launch; an empty one (it deals nothing) if start-up has not made it.
PendingTileManager& tileCatalogue() {
    static PendingTileManager empty;
    return gEnv->tileManager != nullptr ? *gEnv->tileManager : empty;
}

eng::Rect slotRectAround(eng::Vec2 centre) {
    return {centre.x - kSlotSize * 0.5f, centre.y - kSlotSize * 0.5f, kSlotSize, kSlotSize};
}

} // namespace

GameScreen::GameScreen() = default;

void GameScreen::placeTopCorners() {
    // On the visible area's edges (x = 0 and x = W until the window is resized).
    const eng::Rect visible = visibleArea();
    if (topLeft != nullptr) {
        topLeft->setPositionX(visible.minX());
    }
    if (topRight != nullptr) {
        topRight->setPositionX(visible.maxX());
    }
}

void GameScreen::onViewResized() {
    placeTopCorners();
}

GameScreen::~GameScreen() = default;

bool GameScreen::initScreen() {
    applyDesignResolution();
    // Laid out in the layout area (the visible size until the window is resized).
    const eng::Size visible = layoutArea();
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
    const eng::Vec2 centre = eng::Vec2(visible.width, visible.height) * 0.5f;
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
        for (const char* name : {"topleft", "topmiddle", "topright"}) {
            if (eng::Widget* w = eng::seekWidgetByName(root, name)) {
                w->setPositionX(visible.width * 0.5f);
                w->setPositionY(w->getPositionY() + offsetY);
            }
        }
        topLeft = eng::seekWidgetByName(root, "topleft");
        topRight = eng::seekWidgetByName(root, "topright");
        placeTopCorners();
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
    if (hintKeyEnabled) {
        setKeyboardEnabled(true);
    }

    showScore = 0;
    scheduleUpdate();

    newGame();
    if (game->hasSavedGame()) {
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

int GameScreen::getScore() const {
    return game != nullptr ? game->score() : 0;
}

bool GameScreen::getIsGameOver() const {
    return game != nullptr && game->isGameOver();
}

// The game object ---------------------------------------------------------------------------

void GameScreen::newGame() {
    endGame();
    game = std::make_unique<rules::Game>(
        gameMode(), tileCatalogue(), rules::cRandDraw,
        rules::RecordLink{&BrovikGameManage::records, &BrovikGameManage::recordStore()});
    lastDrop = {};
}

void GameScreen::endGame() {
    if (game != nullptr) {
        game->leave();
    }
}

void GameScreen::onExitTransitionDidStart() {
    // The cross-fade away keeps this screen running for 0.36 s: the game must not.
    endGame();
    eng::LayerColor::onExitTransitionDidStart();
}

void GameScreen::onExit() {
    endGame();
    eng::LayerColor::onExit();
}

// Game start --------------------------------------------------------------------------------

void GameScreen::restart() {
    curPendingNode = nullptr;
    touchId() = -1;
    onRestart();
    if (banner != nullptr) {
        banner->removeFromParent();
        banner = nullptr;
    }
    newGame();
    game->restart();
    removeCells();
    showScoreLabel(0);
    refreshBestLabel();
    createCells();
    showScore = 0;
    removePendingNodes();
    std::array<const BrovikPendingTile*, 3> shapes{};
    for (std::size_t slot = 0; slot < shapes.size() && slot < game->pieces().size(); ++slot) {
        shapes[slot] = game->pieces()[slot].shape;
    }
    dealOpeningPieces(shapes);
    BrovikGameManage::playSoundEffect("tilewind.mp3");
    GloablPlatform::prepareFullAd();
}

void GameScreen::loadFromArchieve() {
    if (game == nullptr || game->hasLeft()) {
        newGame();
    }
    if (!game->resume()) {
        return;
    }
    showScore = game->score();
    showScoreLabel(showScore);
    refreshBestLabel();
    createCells();
    showBoard();
    removePendingNodes();
    std::array<const BrovikPendingTile*, 3> shapes{};
    for (std::size_t slot = 0; slot < shapes.size() && slot < game->pieces().size(); ++slot) {
        shapes[slot] = game->pieces()[slot].shape;
    }
    dealOpeningPieces(shapes);
    BrovikGameManage::playSoundEffect("tilewind.mp3");
    GloablPlatform::prepareFullAd();
}

void GameScreen::saveMatrixData() {
    if (game != nullptr) {
        game->saveMatrixData();
    }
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

void GameScreen::showBoard() {
    for (int i = 0; i < rules::Board::kCellCount; ++i) {
        const rules::BoardCell& from = game->board().cell(i);
        BrovikGameElement* cell = gridElements[static_cast<std::size_t>(i)];
        cell->setMyColor(rules::BoardCell::kEmptyColor);
        cell->isTips = false;
        cell->isFilled = false;
        if (!from.isFilled) {
            continue;
        }
        if (from.isBomb) {
            cell->changeToBomb();
            cell->setBombCount(from.bombCount);
        } else {
            cell->setMyColor(from.myColor);
        }
        cell->isFilled = true;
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

int GameScreen::slotOf(const BrovikPendingNode* piece) const {
    const auto it = std::find(pendingNodes.begin(), pendingNodes.end(), piece);
    return it == pendingNodes.end() ? -1 : static_cast<int>(it - pendingNodes.begin());
}

bool GameScreen::matchTileByRowAndCol(BrovikPendingNode* piece, int row, int col) {
    // Asked of the game's board; the marks it leaves show on the cells like any other.
    const bool fits = rules::matchTileByRowAndCol(game->board(), *piece, row, col);
    showPreview();
    return fits;
}

void GameScreen::resetTipsTiles() {
    game->resetTipsTiles();
    showPreview();
}

void GameScreen::showTipsTiles() {
    showPreview();
}

bool GameScreen::matchTiles() {
    if (curPendingNode == nullptr) {
        return false;
    }
    const bool fits =
        game->matchTiles(slotOf(curPendingNode), anchorCell(curPendingNode), lastHoverCell);
    showPreview();
    return fits;
}

bool GameScreen::canPlace() {
    if (curPendingNode == nullptr) {
        return false;
    }
    const bool fits = game->canPlace(slotOf(curPendingNode), anchorCell(curPendingNode));
    showPreview();
    return fits;
}

void GameScreen::showPreview() {
    for (int i = 0; i < rules::Board::kCellCount; ++i) {
        const rules::BoardCell& from = game->board().cell(i);
        BrovikGameElement* cell = gridElements[static_cast<std::size_t>(i)];
        if (cell == nullptr || from.isFilled || cell->isFilled) {
            continue;
        }
        const bool preview = from.isTips && from.myColor != rules::BoardCell::kEmptyColor;
        if (preview) {
            if (cell->myColor != from.myColor) {
                cell->setMyColor(from.myColor);
                cell->setChildOpacity(kPreviewOpacity);
            }
        } else if (cell->myColor != rules::BoardCell::kEmptyColor) {
            cell->setMyColor(rules::BoardCell::kEmptyColor);
        }
        cell->isTips = from.isTips;
    }
}

void GameScreen::showHint() {
    if (game == nullptr || curPendingNode != nullptr) {
        return;
    }
    // Not under the pause or game-over overlay.
    for (const auto& child : getChildren()) {
        if (dynamic_cast<const ModalLayer*>(child.get()) != nullptr) {
            return;
        }
    }
    const auto hint = rules::bot::hintFor(*game);
    if (!hint) {
        return;
    }
    for (rules::fast::CellMask rest = hint->cells; rest != 0; rest &= rest - 1) {
        BrovikGameElement* cell = gridElements[static_cast<std::size_t>(std::countr_zero(rest))];
        if (cell != nullptr && !cell->isFilled) {
            cell->setMyColor(hint->color);
            cell->setChildOpacity(kPreviewOpacity);
        }
    }
    // Then the cells show the game's board again (a drag or a drop does so at once).
    scheduleOnce([this](float) { showPreview(); }, kHintTime, "hint");
}

void GameScreen::onKeyReleased(eng::KeyCode key) {
    if (key == eng::KeyCode::H) {
        showHint();
    }
}

void GameScreen::showCommit(const rules::DropResult& drop) {
    showPreview();
    for (int index : drop.filledCells) {
        BrovikGameElement* cell = gridElements[static_cast<std::size_t>(index)];
        cell->setMyColor(game->board().cell(index).myColor);
        cell->playDropFadeIn();
        cell->isFilled = true;
        cell->isTips = false;
    }
}

// Clearing and scoring ----------------------------------------------------------------------

void GameScreen::checkToCrush() {
    crushList.clear();
    crushLineCount = lastDrop.linesCleared;
    std::vector<BrovikGameElement*> cleared;
    for (int index : lastDrop.clearedCells) {
        cleared.push_back(gridElements[static_cast<std::size_t>(index)]);
    }
    pushToCrushList(cleared);
    if (!crushList.empty()) {
        crushPendingTiles();
        return;
    }
    if (lastDrop.placed) {
        animScore(getMatchPos(), lastDrop.gain);
    }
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
    if (lastDrop.placed) {
        animScore(getMatchPos(), lastDrop.gain);
    }
}

eng::Vec2 GameScreen::getMatchPos() const {
    if (!lastDrop.placed) {
        return boardOrigin;
    }
    return toEngine(rules::getMatchPos(toRules(boardOrigin), lastDrop.piece));
}

eng::Vec2 GameScreen::gainPointInside(eng::Vec2 point, float leftWidth, float rightWidth) const {
    // The number starts kGainGap right of the point; the plus ends kGainGap left of it.
    const eng::Rect visible = visibleArea();
    const eng::Vec2 origin = visible.origin;
    float top = visible.maxY();
    for (const eng::TextAtlas* label : {curScoreLabel, maxScoreLabel}) {
        if (label == nullptr) {
            continue;
        }
        const eng::Size size = label->getContentSize();
        const float bottom = std::min(label->convertToWorldSpace({0.0f, 0.0f}).y,
                                      label->convertToWorldSpace({size.width, size.height}).y);
        top = std::min(top, bottom);
    }
    const float halfHeight = kGainHalfHeight;
    const float highest = top - kGainMargin - kGainRise - halfHeight;
    const float lowest = origin.y + kGainMargin + halfHeight;
    const float leftmost = origin.x + kGainMargin + kGainGap + leftWidth;
    const float rightmost = visible.maxX() - kGainMargin - kGainGap - rightWidth;
    return {std::clamp(point.x, leftmost, std::max(leftmost, rightmost)),
            std::clamp(point.y, lowest, std::max(lowest, highest))};
}

void GameScreen::animScore(eng::Vec2 point, int amount) {
    auto number =
        eng::LabelAtlas::create(numberText(amount), "jiahao_shuzi_28034.png", 28, 34, '0');
    auto plus = eng::Sprite::createWithSpriteFrameName("jiahao.png");
    // The text is kept whole inside the screen and clear of the score at the top of its
    // flight: the point moves only as far as that needs.
    const float numberWidth = number->getContentSize().width;
    const float plusWidth = plus->getContentSize().width * kGainPlusScale;
    const eng::Vec2 p = gainPointInside(point, plusWidth, numberWidth);
    number->setAnchorPoint({0.0f, 0.5f});
    number->setPosition(p + eng::Vec2(kGainGap, 0.0f));
    plus->setAnchorPoint({1.0f, 0.5f});
    plus->setPosition(p + eng::Vec2(-kGainGap, 0.0f));
    plus->setScale(kGainPlusScale);

    auto floatAway = [] {
        return eng::Sequence::create({
            eng::EaseExponentialOut::create(eng::MoveBy::create(0.5f, {0.0f, kGainRise})),
            eng::Spawn::create(
                {eng::EaseSineIn::create(eng::MoveBy::create(0.6f, {0.0f, -kGainRise})),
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
    return rules::noMatchTiles(game->board(), *piece);
}

void GameScreen::checkGameOver() {
    if (game == nullptr) {
        return;
    }
    if (const auto event = game->checkGameOver()) {
        showEvent(*event);
    }
    keepTicking();
}

void GameScreen::showGameOver() {
    if (game == nullptr) {
        return;
    }
    if (const auto event = game->showGameOver()) {
        showEvent(*event);
    }
    keepTicking();
}

void GameScreen::showEvent(const rules::GameEvent& event) {
    switch (event.kind) {
    case rules::GameEvent::Kind::Tested:
        // The hint: a piece that fits nowhere is dimmed.
        for (std::size_t i = 0; i < pendingNodes.size() && i < event.fitsNowhere.size(); ++i) {
            const std::uint8_t opacity = event.fitsNowhere[i] ? kDimmedOpacity : 255;
            for (const auto& child : pendingNodes[i]->getChildren()) {
                if (child->getLocalZOrder() == BrovikPendingNode::kBlockZOrder) {
                    child->setOpacity(opacity);
                }
            }
        }
        break;
    case rules::GameEvent::Kind::GameOver: {
        BrovikGameManage::playSoundEffect("GameOver.mp3");
        const float w = visibleWidth;
        const float h = visibleHeight;
        auto picture = eng::Sprite::createWithSpriteFrameName("over_brovik.png");
        picture->setPosition(w * 0.5f, 1.15f * h);
        BrovikGameManage::TotalScore = event.finalScore;
        picture->runAction(eng::Sequence::create({
            eng::MoveTo::create(0.4f, {w * 0.5f, 0.55f * h}),
            eng::MoveTo::create(0.1f, {w * 0.5f, 0.5f * h}),
            eng::DelayTime::create(1.0f),
            eng::MoveTo::create(0.6f, {w * 0.5f, 1.15f * h}),
        }));
        if (banner != nullptr) {
            banner->removeFromParent();
        }
        banner = picture.get();
        addChild(std::move(picture), kBannerZ);
        break;
    }
    case rules::GameEvent::Kind::ShowFullAd:
        GloablPlatform::showFullAd();
        break;
    case rules::GameEvent::Kind::OpenOverlay:
        navigation::openGameOverOverlay(*this);
        break;
    }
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
    // The game has dealt the replacement; this is its piece on screen.
    BrovikPendingNode* piece = makePiece(lastDrop.dealt);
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

void GameScreen::update(float dt) {
    if (game != nullptr) {
        for (const rules::GameEvent& event : game->advance(dt)) {
            showEvent(event);
        }
    }
    const int score = getScore();
    if (showScore < score) {
        showScore = std::min(showScore + kScoreCountStep, score);
        showScoreLabel(showScore);
    }
    // Nothing to count and nothing scheduled: let the window loop sleep while the game is
    // still.
    if (showScore >= getScore() && (game == nullptr || !game->hasPendingTimers())) {
        unscheduleUpdate();
    }
}

// Touches -----------------------------------------------------------------------------------

bool GameScreen::onTouchBegan(const eng::Touch& touch) {
    if (getIsGameOver()) {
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
        touchStart = p;
        dragged = false;
        return true;
    }
    if (curPendingNode != nullptr) {
        fadeOut(curPendingNode);
        curPendingNode = nullptr;
    }
    return true;
}

void GameScreen::onTouchMoved(const eng::Touch& touch) {
    if (getIsGameOver()) {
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
        if (distance(touch.getLocation(), touchStart) > kTapSlop) {
            dragged = true;
        }
        curPendingNode->setPosition(touch.getLocation() + curPendingNode->getOffsetSize());
        matchTiles();
    }
}

void GameScreen::onTouchEnded(const eng::Touch& touch) {
    if (getIsGameOver()) {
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
    BrovikPendingNode* piece = curPendingNode;
    if (!dragged && distance(touch.getLocation(), touchStart) <= kTapSlop) {
        // A tap, not a drag: the piece goes back without a drop.
        resetTipsTiles();
        fadeOut(piece);
        curPendingNode = nullptr;
        touchId() = -1;
        return;
    }
    // Keeps the piece alive through the drop: its glide removes it from the screen.
    const eng::RefPtr<eng::Node> keep(curPendingNode);
    const rules::RowCol cell = anchorCell(piece);
    lastDrop = game->drop(slotOf(piece), cell.row, cell.col);
    if (lastDrop.placed) {
        showCommit(lastDrop);
        removePendingNode(piece);
        checkToCrush();
        BrovikGameManage::playSoundEffect("movesuccess.mp3");
        keepTicking();
    } else {
        showPreview();
        BrovikGameManage::playSoundEffect("movefail.mp3");
        fadeOut(piece);
    }
    curPendingNode = nullptr;
    touchId() = -1;
}

void GameScreen::onTouchCancelled(const eng::Touch& touch) {
    if (touch.getId() != touchId() && !getIsGameOver()) {
        return;
    }
    if (curPendingNode != nullptr) {
        resetTipsTiles();
        fadeOut(curPendingNode);
    }
    curPendingNode = nullptr;
    touchId() = -1;
}
