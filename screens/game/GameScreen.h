#pragma once

#include "rules/Board.h"
#include "rules/BoardGeometry.h"
#include "rules/game/DropResult.h"
#include "rules/game/GameMode.h"
#include "rules/game/GameTiming.h"
#include "screens/game/BoardView.h"
#include "screens/game/GameEventView.h"
#include "screens/game/GameHud.h"
#include "screens/game/PieceTray.h"

#include "engine/base/RefPtr.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/TouchEventType.h"

#include <memory>
#include <optional>
#include <vector>

class BrovikGameElement;
class BrovikPendingNode;

namespace rules {
class Game;
struct GameEvent;
} // namespace rules

namespace eng {
class TextAtlas;
class Touch;
class Widget;
} // namespace eng

// Everything the classic and the bomb game screens do alike. The game itself (board, pieces,
// score, bombs, saved record, and its timeline of game-over test, wait, ad and overlay) is a
// rules::Game that the screen owns, one per game: a restart or leaving the screen ends it and
// everything it scheduled.
//
// The screen is the game's view and input, made of parts with one job each, which it
// coordinates: the board (BoardView: the 64 cells, preview, drops, clears, bombs), the
// waiting pieces (PieceTray: slots, dealing, lifting and dragging), the labels and buttons
// around them (GameHud: score count-up, best score, gain text) and the game's events
// (GameEventView: dimming, banner, ad, overlay, shake). The operations below keep their
// names as the entry points, and route touches and the game's results to the parts. The two
// screens derive from it and fill in what differs (their mode, their best score, the bomb
// views); neither derives from the other.
class GameScreen : public eng::LayerColor {
public:
    static constexpr int kBackgroundZ = 0;
    static constexpr int kCellZ = BoardView::kCellZ;
    static constexpr int kPieceZ = PieceTray::kPieceZ;
    static constexpr int kHeldPieceZ = PieceTray::kHeldPieceZ;
    static constexpr int kLayoutZ = GameHud::kLayoutZ;
    // The desktop's caption of the mode being played.
    static constexpr int kModeCaptionTag = 7301;
    static constexpr int kBannerZ = GameEventView::kBannerZ;
    static constexpr int kGainZ = GameHud::kGainZ;
    static constexpr int kEffectZ = BoardView::kEffectZ;
    static constexpr int kOverlayZ = 1000;

    // A touch that ends within this distance of where it began, never having gone further,
    // is a tap: the piece goes back to its slot without a drop.
    static constexpr float kTapSlop = PieceTray::kTapSlop;

    ~GameScreen() override;

    // The top corners' buttons keep to the visible area's edges.
    void onViewResized() override;

    // Starts a new game; the game before it ends here, with all it had scheduled.
    void restart();
    // Resumes the game saved in this screen's record.
    void loadFromArchieve();
    // Writes the running game into this screen's record and stores all records (every drop
    // does this by itself).
    void saveMatrixData();

    // Placement (rules on this screen's board).
    eng::Vec2 getPointByRowCol(int row, int col) const;
    void getRowAndColByPoint(eng::Vec2 point, int& row, int& col) const;
    bool matchTileByRowAndCol(BrovikPendingNode* piece, int row, int col);
    void resetTipsTiles();
    void showTipsTiles();
    bool matchTiles();
    bool canPlace();

    // Clearing and scoring: shows what the drop just made did.
    virtual void checkToCrush();
    void pushToCrushList(const std::vector<BrovikGameElement*>& cells);
    void crushPendingTiles();
    eng::Vec2 getMatchPos() const;
    void animScore(eng::Vec2 point, int amount);

    // Game over.
    bool noMatchTiles(BrovikPendingNode* piece);
    // The game-over test now (the game runs it by itself after each drop).
    void checkGameOver();
    // The game-over sequence now (the game runs it by itself when the game is lost).
    void showGameOver();

    // Waiting pieces.
    void fadeIn(BrovikPendingNode* piece, eng::Vec2 point);
    void fadeOut(BrovikPendingNode* piece);
    void removePendingNode(BrovikPendingNode* piece);
    void moveToMatch(BrovikPendingNode* piece);
    void bornPendingNode();
    void resetAllPendingNode();

    // The layout's two buttons: pause, and back to the main menu.
    void enterBtnPrev(eng::Widget* sender, eng::TouchEventType type);
    void enterBtnRefresh(eng::Widget* sender, eng::TouchEventType type);

    // The hint of the desktop game: the H key shows for kHintTime where the bot would drop
    // which piece, drawn like the drop preview. Off unless the desktop runner turns it on.
    static constexpr float kHintTime = rules::timing::kHintTime;
    static void enableHintKey(bool enabled) { hintKeyEnabled = enabled; }
    void showHint();
    void onKeyReleased(eng::KeyCode key) override;
    void onKeyPressed(eng::KeyCode key) override;

    // Keyboard play, on the desktop: 1, 2, 3 (or Tab for the next) pick a waiting piece up
    // over the board, the arrow keys move it a cell at a time with the drop preview
    // following, Enter or Space drop it, Escape puts it back; with no piece held Escape
    // pauses. The cell under the held piece's anchor block, while the keyboard holds one.
    std::optional<rules::RowCol> keyboardCell() const { return keyCell; }
    // F1 or "?" (desktop): the list of a game's keys over the screen; the game is paused
    // (its timeline stands still) while the list is open.
    void openKeyList();
    bool isPausedByKeyList() const;

    // Advances the game's timeline and counts the score label up.
    void update(float dt) override;
    // Leaving the screen ends the game at once, before a cross-fade lets it run on.
    void onExitTransitionDidStart() override;
    void onExit() override;

    // Touch handlers; a cancelled touch is let go like a release without a drop.
    bool onTouchBegan(const eng::Touch& touch);
    void onTouchMoved(const eng::Touch& touch);
    void onTouchEnded(const eng::Touch& touch);
    void onTouchCancelled(const eng::Touch& touch);

    // Drops the held piece where it is now (its anchor block's cell), as a release of a drag
    // does: on a fit the drop is shown, else the piece goes back with the fail sound.
    void dropHeldPiece();
    void pickWithKeyboard(int slot);
    void moveKeyboardPiece(int rows, int cols);
    // Whether a modal layer (pause, results, dialog) lies over the screen.
    bool hasModalOver() const;

    // Whether this screen plays the mode that is running (the menu's last choice).
    bool playsRunningMode() const;

    // State the rules, the overlays and the tests read.
    const std::vector<BrovikPendingNode*>& getPendingNodes() const { return tray.pieces(); }
    BrovikGameElement* getElement(int row, int col) const { return boardView.element(row, col); }
    rules::Board& getBoard() { return boardView.cells(); }
    // The game on this screen; null only while none has been started.
    rules::Game* getGame() const { return game.get(); }
    int getScore() const;
    int getShowScore() const { return hud.shownScore(); }
    bool getIsGameOver() const;
    BrovikPendingNode* getCurPendingNode() const { return tray.held(); }
    eng::Vec2 getSlotCentre(int slot) const { return tray.getSlotCentre(slot); }
    eng::TextAtlas* getCurScoreLabel() const { return hud.getCurScoreLabel(); }
    eng::TextAtlas* getMaxScoreLabel() const { return hud.getMaxScoreLabel(); }
    GameHud& getHud() { return hud; }
    // The layout area the screen was laid out in (layoutArea()).
    eng::Size layoutSize() const { return layout; }

protected:
    // The environment's slot for the screen's mode names the screen while it exists.
    explicit GameScreen(eng::Node*& slot);

    // What each screen's create() does: a new screen of its kind, or null if its layer
    // cannot be made.
    template <class Screen>
    static eng::RefPtr<Screen> makeScreen() {
        auto screen = eng::makeRef<Screen>();
        if (!screen->initScreen()) {
            return nullptr;
        }
        return screen;
    }

    // The creation sequence shared by both screens; false only if the layer cannot be made.
    bool initScreen();

    // What differs between the modes.
    virtual rules::GameMode gameMode() const = 0;
    // The best score stored for the screen's mode.
    int storedBestScore() const;
    // The touch id that holds a piece: one value per screen class, for the whole process.
    virtual int& touchId() = 0;

    // A new game object for this screen's mode, on the process's records; the one before
    // it, if any, ends first.
    void newGame();
    // Ends the running game (restart, home, the screen going): its timers go with it.
    void endGame();
    // Shows one event of the game's timeline.
    void showEvent(const rules::GameEvent& event);
    // Shows what the game did when asked outside its timeline (if anything), and lets its
    // timeline run on.
    void showAtOnce(const std::optional<rules::GameEvent>& event);
    // The game's timeline runs in the per-frame update, which starts again for it here.
    void keepTicking() { scheduleUpdate(); }
    // Brings the cells' preview marks and colours in line with the game's board.
    void showPreview();
    // The opening pieces of the game just started or resumed fly in.
    void showOpeningPieces();

    BoardView boardView{*this};
    PieceTray tray{*this};
    GameHud hud{*this};
    GameEventView events{*this, tray};

    rules::RowCol lastHoverCell{-1, -1};
    std::vector<BrovikGameElement*> crushList;
    eng::Size layout{720.0f, 1280.0f};

    std::unique_ptr<rules::Game> game;
    // The drop being shown: the results the views read while they run.
    rules::DropResult lastDrop;

private:
    eng::Node*& environmentSlot;
    static inline bool hintKeyEnabled = false;
    std::optional<rules::RowCol> keyCell;
};
