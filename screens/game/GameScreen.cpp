/*
 * Turns touches, keys and the per-frame update into calls on one rules::Game, and shows its
 * answers through the board view, the tray, the hud and the event view. A drop runs from
 * dropHeldPiece through game->drop, whose result stays in lastDrop for the commit, clearing, gain
 * and replacement steps after it. The update takes itself off the schedule once nothing is
 * counting or pending, so code that gives the game new work has to call keepTicking. touchId()
 * names the touch that lifted a piece, with -1 for none, while keyCell is set for a piece the
 * keyboard holds; each way of picking up checks the other.
 */
#include "screens/game/GameScreen.h"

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
#include "screens/game/EngineRules.h"
#include "screens/game/KeyListLayer.h"
#include "screens/sprites/BrovikGameElement.h"
#include "screens/sprites/BrovikPendingElement.h"
#include "screens/sprites/BrovikPendingNode.h"
#include "services/manager/BrovikGameManage.h"
#include "services/manager/GameEnvironment.h"
#include "services/platform/DesktopGame.h"
#include "services/platform/GloablPlatform.h"

#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <array>

namespace {

// The desktop's mode caption, in the header row.
constexpr float kModeCaptionY = 1216.0f;
constexpr float kModeCaptionScale = 0.8f;

const eng::Color4B kLayerColour{39, 39, 41, 255};

// The catalogue of a launch; an empty one (it deals nothing) if start-up has not made it.
PendingTileManager& tileCatalogue() {
    // Being static, the empty catalogue outlives the call, so the returned reference stays valid.
    // gEnv itself is not tested and must exist by now.
    static PendingTileManager empty;
    return gEnv->tileManager != nullptr ? *gEnv->tileManager : empty;
}

} // namespace

// The slot is held by reference, so this writes the environment's own pointer, and the slot has to
// outlive the screen.
GameScreen::GameScreen(eng::Node*& slot) : environmentSlot(slot) {
    environmentSlot = this;
}

// The slot is emptied only while it still names this screen. If a newer screen of the same mode
// was made before this one went, the slot is already the newer one's and must stay.
GameScreen::~GameScreen() {
    if (environmentSlot == this) {
        environmentSlot = nullptr;
    }
}

int GameScreen::storedBestScore() const {
    const rules::PlayerData& player = BrovikGameManage::playerData;
    return gameMode() == rules::GameMode::Bomb ? player.bombMaxScore() : player.maxScore();
}

// Only the corner groups move. The layout size is not taken again, so the board, the tray and the
// background keep their places.
void GameScreen::onViewResized() {
    hud.placeTopCorners();
}

// Calls the pure virtual gameMode(), so it cannot run from the constructor; makeScreen calls it on
// the finished object.
bool GameScreen::initScreen() {
    applyDesignResolution();
    // Laid out in the layout area (the visible size until the window is resized).
    layout = layoutArea();
    // On failure the game is still null, which is why endGame and the getters test for that.
    if (!initWithColor(kLayerColour, layout.width, layout.height)) {
        return false;
    }
    boardView.removeCells();

    addScreenBackground(*this);
    const eng::Vec2 centre = eng::Vec2(layout.width, layout.height) * 0.5f;
    auto frame = eng::Sprite::create("dongri_youxi.png");
    frame->setPosition(centre);
    addChild(std::move(frame));
    auto panel = eng::Sprite::create("bottom_pannel.png");
    // In a layout 1280 high the centre is at y = 640, which puts the panel's position at y = 0,
    // the bottom edge.
    panel->setPosition(centre.x, centre.y - 640.0f);
    addChild(std::move(panel));

    const float offsetY = BrovikGameManage::offsetY;
    hud.build(
        layout.width, offsetY,
        [this](eng::Widget* sender, eng::TouchEventType type) { enterBtnPrev(sender, type); },
        [this](eng::Widget* sender, eng::TouchEventType type) { enterBtnRefresh(sender, type); });
    hud.showScore(0);
    hud.showBest(storedBestScore());
    if (DesktopGame::enabled()) {
        // Which game this is, between the header's buttons and the best plate.
        auto mode = eng::Sprite::createWithSpriteFrameName(
            gameMode() == rules::GameMode::Bomb ? "caption_bomb.png" : "caption_classic.png");
        mode->setPosition(layout.width * 0.5f, offsetY + kModeCaptionY);
        mode->setScale(kModeCaptionScale);
        mode->setTag(kModeCaptionTag);
        addChild(std::move(mode), kLayoutZ);
    }

    // The tray and the board take the same width and offsetY as the hud, which keeps the three
    // lined up.
    tray.layOut(layout.width, offsetY);
    boardView.setOrigin(toEngine(rules::boardOrigin(layout.width, offsetY)));

    auto listener = eng::TouchListener::create();
    listener->onTouchBegan = [this](const eng::Touch& t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](const eng::Touch& t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](const eng::Touch& t) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](const eng::Touch& t) { onTouchCancelled(t); };
    addEventListener(std::move(listener));
    // The flag is read once, here, so it has to be set before the screen is created. All key
    // handling hangs on it, the arrow keys and Escape as well as the hint.
    if (hintKeyEnabled) {
        setKeyboardEnabled(true);
    }

    scheduleUpdate();

    // A game object is needed before anyone can ask whether its record holds a saved game.
    // Resuming goes on with this object; a fresh start replaces it in restart().
    newGame();
    if (game->hasSavedGame()) {
        loadFromArchieve();
        // A resumed board may already have no room for its pieces, and no drop would come to
        // trigger the test.
        checkGameOver();
    } else {
        restart();
    }
    return true;
}

int GameScreen::getScore() const {
    return game != nullptr ? game->score() : 0;
}

bool GameScreen::getIsGameOver() const {
    return game != nullptr && game->isGameOver();
}

bool GameScreen::playsRunningMode() const {
    // Compares two yes/no answers, so it also holds when neither is the bomb mode.
    return BrovikGameManage::bBombLayer == (gameMode() == rules::GameMode::Bomb);
}

// The game object ---------------------------------------------------------------------------

void GameScreen::newGame() {
    // The old game leaves while it still exists; the assignment below then destroys it. Clearing
    // lastDrop keeps that game's last result from being shown on the new board.
    endGame();
    game = std::make_unique<rules::Game>(gameMode(), tileCatalogue(), rules::cRandDraw,
                                         BrovikGameManage::recordLink());
    lastDrop = {};
}

// The object stays after leaving, so its score and game-over state can still be read. One game may
// be left several times (transition start, exit, then newGame), so leave() has to bear repeated
// calls.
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
    // Covers an exit with no transition start before it; after one, this merely leaves the same
    // game again.
    endGame();
    eng::LayerColor::onExit();
}

// Game start --------------------------------------------------------------------------------

void GameScreen::restart() {
    // The hold and its touch are dropped first, because showOpeningPieces removes the pieces they
    // refer to.
    tray.release();
    touchId() = -1;
    events.clear();
    newGame();
    game->restart();
    boardView.removeCells();
    hud.showScore(0);
    hud.showBest(storedBestScore());
    boardView.createCells();
    showOpeningPieces();
}

void GameScreen::loadFromArchieve() {
    // A game that has left is not resumed; a new object reads the record instead.
    if (game == nullptr || game->hasLeft()) {
        newGame();
    }
    // Nothing on screen has changed yet, so a failed resume leaves the labels, cells and pieces as
    // they were.
    if (!game->resume()) {
        return;
    }
    hud.showScore(game->score());
    hud.showBest(storedBestScore());
    boardView.createCells();
    boardView.showBoard(game->board());
    showOpeningPieces();
}

void GameScreen::showOpeningPieces() {
    tray.removeAll();
    // Three slots, null where the game has no piece: two pieces give two shapes and a null. A
    // fourth piece would be ignored.
    std::array<const BrovikPendingTile*, 3> shapes{};
    for (std::size_t slot = 0; slot < shapes.size() && slot < game->pieces().size(); ++slot) {
        shapes[slot] = game->pieces()[slot].shape;
    }
    tray.dealOpeningPieces(shapes);
    BrovikGameManage::playSoundEffect("tilewind.mp3");
    GloablPlatform::prepareFullAd();
}

void GameScreen::saveMatrixData() {
    if (game != nullptr) {
        game->saveMatrixData();
    }
}

// Placement ---------------------------------------------------------------------------------

eng::Vec2 GameScreen::getPointByRowCol(int row, int col) const {
    return boardView.getPointByRowCol(row, col);
}

void GameScreen::getRowAndColByPoint(eng::Vec2 point, int& row, int& col) const {
    const rules::RowCol cell = boardView.cellAt(point);
    row = cell.row;
    col = cell.col;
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
    BrovikPendingNode* piece = tray.held();
    if (piece == nullptr) {
        return false;
    }
    // The game knows pieces by slot number, so the node is translated first. The preview is
    // redrawn on a misfit too, or the marks of the previous cell would stay on screen.
    const bool fits =
        game->matchTiles(tray.slotOf(piece), boardView.anchorCell(piece), lastHoverCell);
    showPreview();
    return fits;
}

bool GameScreen::canPlace() {
    BrovikPendingNode* piece = tray.held();
    if (piece == nullptr) {
        return false;
    }
    // The same question as in matchTiles, but without the last hover cell.
    const bool fits = game->canPlace(tray.slotOf(piece), boardView.anchorCell(piece));
    showPreview();
    return fits;
}

void GameScreen::showPreview() {
    boardView.showPreview(game->board());
}

void GameScreen::showHint() {
    if (game == nullptr || tray.held() != nullptr) {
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
    // The hint is drawn on the cells alone, so redrawing them from the game's board is enough to
    // take it away.
    boardView.showHint(*hint);
    // Then the cells show the game's board again (a drag or a drop does so at once).
    scheduleOnce([this](float) { showPreview(); }, kHintTime, "hint");
}

bool GameScreen::hasModalOver() const {
    // Looks at direct children only, so an overlay has to be added to the screen itself to count.
    // The cast accepts classes derived from ModalLayer too.
    for (const auto& child : getChildren()) {
        if (dynamic_cast<const ModalLayer*>(child.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

void GameScreen::onKeyPressed(eng::KeyCode key) {
    // Arrows move on press, and on and on while held (the window repeats them).
    if (!DesktopGame::enabled() || !keyCell || hasModalOver()) {
        return;
    }
    switch (key) {
    case eng::KeyCode::Left:
        moveKeyboardPiece(0, -1);
        break;
    case eng::KeyCode::Right:
        moveKeyboardPiece(0, 1);
        break;
    case eng::KeyCode::Up:
        // Row numbers grow downwards: up from row 3 is row 2.
        moveKeyboardPiece(-1, 0);
        break;
    case eng::KeyCode::Down:
        moveKeyboardPiece(1, 0);
        break;
    default:
        break;
    }
}

void GameScreen::onKeyReleased(eng::KeyCode key) {
    // Stands before the desktop and overlay tests because showHint makes its own checks.
    if (key == eng::KeyCode::H) {
        showHint();
    }
    // The pause overlay, the results and the dialogs take their own keys; one closing this
    // frame is still there, so its key is not the screen's too.
    if (!DesktopGame::enabled() || hasModalOver()) {
        return;
    }
    switch (key) {
    case eng::KeyCode::Num1:
    case eng::KeyCode::Num2:
    case eng::KeyCode::Num3:
        // Relies on the three digit keys having consecutive values: Num1 gives slot 0, Num3 gives
        // slot 2.
        pickWithKeyboard(static_cast<int>(key) - static_cast<int>(eng::KeyCode::Num1));
        break;
    case eng::KeyCode::Tab: {
        // With nothing held by the keyboard this is -1, so Tab picks slot 0. With three pieces,
        // slot 2 wraps round to 0. The count test below avoids a division by zero.
        const int held = keyCell ? tray.slotOf(tray.held()) : -1;
        const int count = static_cast<int>(tray.pieces().size());
        if (count > 0) {
            pickWithKeyboard((held + 1) % count);
        }
        break;
    }
    case eng::KeyCode::Return:
    case eng::KeyCode::Space:
        if (keyCell && !getIsGameOver()) {
            // Reset before the drop, since the keyboard holds nothing afterwards whether the piece
            // fitted or not.
            keyCell.reset();
            dropHeldPiece();
        }
        break;
    case eng::KeyCode::F1:
    case eng::KeyCode::Question:
        openKeyList();
        break;
    case eng::KeyCode::Escape:
    case eng::KeyCode::Backspace:
        // Escape does one thing at a time: the first press puts the piece back, the next one
        // pauses. During a drag by touch it does neither.
        if (keyCell) {
            keyCell.reset();
            resetTipsTiles();
            tray.letGo();
        } else if (touchId() == -1) {
            BrovikGameManage::playSoundEffect("button.mp3");
            navigation::openPauseOverlay(*this);
        }
        break;
    default:
        break;
    }
}

void GameScreen::openKeyList() {
    // Not in the middle of a drag; a piece the keyboard holds stays held under the list.
    if (touchId() != -1) {
        return;
    }
    BrovikGameManage::playSoundEffect("button.mp3");
    // The callback restarts the frame update, which takes itself off the schedule while the list
    // is open.
    addChild(KeyListLayer::create([this] { keepTicking(); }), KeyListLayer::kZ);
}

bool GameScreen::isPausedByKeyList() const {
    for (const auto& child : getChildren()) {
        if (const auto* list = dynamic_cast<const KeyListLayer*>(child.get())) {
            // A closing list is still a child but no longer pauses. Otherwise an update restarted
            // by its callback would find it and stop again.
            if (!list->isClosing()) {
                return true;
            }
        }
    }
    return false;
}

void GameScreen::pickWithKeyboard(int slot) {
    if (getIsGameOver() || touchId() != -1 || slot < 0 ||
        slot >= static_cast<int>(tray.pieces().size())) {
        return;
    }
    BrovikPendingNode* piece = tray.pieces()[static_cast<std::size_t>(slot)];
    // Picking the held piece again changes nothing, so it keeps the cell it was moved to.
    if (piece == tray.held()) {
        return;
    }
    // Over the board's middle, or where the last keyboard piece was.
    const rules::RowCol start = keyCell.value_or(rules::RowCol{3, 3});
    tray.lift(piece, getSlotCentre(slot));
    // Full size at once, so that what is shown is where it drops.
    piece->stopAllActions();
    // Set after the actions are stopped, as a scaling still under way would overwrite it.
    piece->setScale(1.0f);
    // Needed before the call below, which returns at once without a cell. A move by zero puts the
    // piece on its cell and shows the first preview.
    keyCell = start;
    moveKeyboardPiece(0, 0);
}

void GameScreen::moveKeyboardPiece(int rows, int cols) {
    BrovikPendingNode* piece = tray.held();
    if (!keyCell || piece == nullptr || piece->anchorElement == nullptr) {
        return;
    }
    const int last = rules::Board::kSize - 1;
    // Only the anchor block is kept on the board: at the last column, one more step right stays
    // there. Other blocks may stick out over the edge, and the fit test deals with that.
    keyCell = rules::RowCol{std::clamp(keyCell->row + rows, 0, last),
                            std::clamp(keyCell->col + cols, 0, last)};
    // The anchor block, not the node's origin, has to land on the cell. For a cell at (400, 600)
    // and an anchor at (80, 0) within the piece, the node goes to (320, 600). This holds because
    // the piece is at full scale.
    piece->setPosition(getPointByRowCol(keyCell->row, keyCell->col) -
                       piece->anchorElement->getPosition());
    matchTiles();
}

// Clearing and scoring ----------------------------------------------------------------------

void GameScreen::checkToCrush() {
    // Reads lastDrop, so the drop has to be made first. The gain text appears once either way:
    // from crushPendingTiles when cells were cleared, else from here.
    crushList.clear();
    std::vector<BrovikGameElement*> cleared;
    for (int index : lastDrop.clearedCells) {
        cleared.push_back(boardView.element(index));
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
        // Keeps one entry per cell, in order of first appearance: cells 3, 11, 3 become 3, 11.
        if (std::find(crushList.begin(), crushList.end(), cell) == crushList.end()) {
            crushList.push_back(cell);
        }
    }
}

void GameScreen::crushPendingTiles() {
    boardView.showCleared(crushList);
    // Emptied only after the view has had the list.
    crushList.clear();
    BrovikGameManage::playSoundEffect("crushline.mp3");
    if (lastDrop.placed) {
        animScore(getMatchPos(), lastDrop.gain);
    }
}

eng::Vec2 GameScreen::getMatchPos() const {
    // Without a placed drop there is no piece to measure, so the board's origin stands in.
    if (!lastDrop.placed) {
        return boardView.origin();
    }
    return toEngine(rules::getMatchPos(toRules(boardView.origin()), lastDrop.piece));
}

void GameScreen::animScore(eng::Vec2 point, int amount) {
    hud.animScore(point, amount);
}

// Game over ---------------------------------------------------------------------------------

bool GameScreen::noMatchTiles(BrovikPendingNode* piece) {
    return rules::noMatchTiles(game->board(), *piece);
}

void GameScreen::checkGameOver() {
    if (game != nullptr) {
        showAtOnce(game->checkGameOver());
    }
}

void GameScreen::showGameOver() {
    if (game != nullptr) {
        showAtOnce(game->showGameOver());
    }
}

void GameScreen::showAtOnce(const std::optional<rules::GameEvent>& event) {
    if (event) {
        showEvent(*event);
    }
    // Runs even without an event: the call may have started a timer in the game while the update
    // was asleep.
    keepTicking();
}

void GameScreen::showEvent(const rules::GameEvent& event) {
    events.show(event);
}

// Waiting pieces ----------------------------------------------------------------------------

void GameScreen::fadeIn(BrovikPendingNode* piece, eng::Vec2 point) {
    tray.fadeIn(piece, point);
}

void GameScreen::fadeOut(BrovikPendingNode* piece) {
    tray.fadeOut(piece);
}

void GameScreen::removePendingNode(BrovikPendingNode* piece) {
    // The piece leaves the tray before its replacement is made, and the tray is put in order last,
    // with the new piece in it. lastDrop must already hold this drop, as bornPendingNode takes the
    // dealt piece from it.
    tray.take(piece);
    piece->touchUpEvent();
    moveToMatch(piece);
    bornPendingNode();
    resetAllPendingNode();
}

void GameScreen::moveToMatch(BrovikPendingNode* piece) {
    // The cell is worked out from where the piece is now, so this has to come before anything else
    // moves it.
    const rules::RowCol cell = boardView.anchorCell(piece);
    tray.moveToMatch(piece, getPointByRowCol(cell.row, cell.col));
}

void GameScreen::bornPendingNode() {
    // The game has dealt the replacement; this is its piece on screen.
    tray.bornPendingNode(lastDrop.dealt);
}

void GameScreen::resetAllPendingNode() {
    tray.resetAllPendingNode();
}

// Buttons and frames ------------------------------------------------------------------------

void GameScreen::enterBtnPrev(eng::Widget*, eng::TouchEventType type) {
    // A button reports several stages of a touch; only the release acts, so one tap opens one
    // overlay.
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
    // The key list pauses the game: its timeline and the count-up wait until it closes.
    if (isPausedByKeyList()) {
        // Returning before advance() means this frame's time never reaches the game, so its timers
        // stand still.
        unscheduleUpdate();
        return;
    }
    if (game != nullptr) {
        for (const rules::GameEvent& event : game->advance(dt)) {
            showEvent(event);
        }
    }
    // Counts before the best label is set, so that the label uses this frame's value: with a
    // stored best of 500, a shown 480 leaves 500 and a shown 520 gives 520.
    const bool counting = hud.countUp(getScore());
    // The best so far: the stored best, or the score as shown once it passes it.
    hud.showBest(std::max(storedBestScore(), hud.shownScore()));
    // Nothing to count and nothing scheduled: let the window loop sleep while the game is
    // still.
    if (!counting && (game == nullptr || !game->hasPendingTimers())) {
        unscheduleUpdate();
    }
}

// Touches -----------------------------------------------------------------------------------

bool GameScreen::onTouchBegan(const eng::Touch& touch) {
    if (getIsGameOver()) {
        return true;
    }
    // A touch takes over from the keyboard.
    if (keyCell) {
        keyCell.reset();
        resetTipsTiles();
        tray.letGo();
    }
    // A second finger is ignored while the first holds a piece. It is still claimed, but its moves
    // and release fail the id tests in the other handlers.
    if (touchId() != -1 && touchId() != touch.getId()) {
        return true;
    }
    const eng::Vec2 p = touch.getLocation();
    BrovikPendingNode* piece = tray.pieceAt(p);
    if (piece == nullptr) {
        tray.letGo();
    } else if (piece != tray.held()) {
        tray.lift(piece, p, touch.isMouse());
        touchId() = touch.getId();
    }
    return true;
}

void GameScreen::onTouchMoved(const eng::Touch& touch) {
    // The game can end on its timeline in the middle of a drag; the piece then goes back at the
    // next move.
    if (getIsGameOver()) {
        tray.letGo();
        return;
    }
    if (touch.getId() != touchId() || tray.held() == nullptr) {
        return;
    }
    tray.follow(touch.getLocation());
    // No preview before the press has become a drag: a tap's release drops nothing, and a
    // preview promises a drop.
    if (tray.isDragged()) {
        matchTiles();
    }
}

void GameScreen::onTouchEnded(const eng::Touch& touch) {
    if (getIsGameOver()) {
        tray.letGo();
        touchId() = -1;
        return;
    }
    if (touch.getId() != touchId()) {
        return;
    }
    if (tray.held() != nullptr && tray.isTap(touch.getLocation())) {
        // A tap, not a drag: the piece goes back without a drop.
        resetTipsTiles();
        tray.letGo();
    } else {
        // Also reached when this touch no longer holds anything, in which case dropHeldPiece
        // returns at once.
        dropHeldPiece();
    }
    touchId() = -1;
}

void GameScreen::dropHeldPiece() {
    BrovikPendingNode* piece = tray.held();
    if (piece == nullptr || game == nullptr) {
        return;
    }
    // Keeps the piece alive through the drop: its glide removes it from the screen.
    const eng::RefPtr<eng::Node> keep(piece);
    const rules::RowCol cell = boardView.anchorCell(piece);
    // The slot number is asked for while the tray still has the piece; removePendingNode takes it
    // out further down.
    lastDrop = game->drop(tray.slotOf(piece), cell.row, cell.col);
    if (lastDrop.placed) {
        // The placed blocks are shown before checkToCrush clears any of them, so a completed line
        // is seen full first.
        boardView.showCommit(lastDrop, game->board());
        removePendingNode(piece);
        checkToCrush();
        BrovikGameManage::playSoundEffect("movesuccess.mp3");
        keepTicking();
    } else {
        showPreview();
        BrovikGameManage::playSoundEffect("movefail.mp3");
        fadeOut(piece);
    }
    // Both outcomes end with nothing held, ready for the next pick.
    tray.release();
}

void GameScreen::onTouchCancelled(const eng::Touch& touch) {
    // Another finger's cancel must not end the drag; once the game is over, any cancel clears the
    // hold.
    if (touch.getId() != touchId() && !getIsGameOver()) {
        return;
    }
    if (tray.held() != nullptr) {
        resetTipsTiles();
    }
    tray.letGo();
    touchId() = -1;
}
