#pragma once

#include "rules/Board.h"
#include "rules/BoardGeometry.h"
#include "rules/game/DropResult.h"
#include "rules/game/GameMode.h"

#include "engine/base/RefPtr.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/TouchEventType.h"

#include <array>
#include <memory>
#include <vector>

struct BrovikPendingTile;
class BrovikGameElement;
class BrovikPendingNode;

namespace rules {
class Game;
struct GameEvent;
} // namespace rules

namespace eng {
class Sprite;
class TextAtlas;
class Touch;
class Widget;
} // namespace eng

// Everything the classic and the bomb game screens do alike. The game itself (board, pieces,
// score, bombs, saved record, and its timeline of game-over test, wait, ad and overlay) is a
// rules::Game that the screen owns, one per game: a restart or leaving the screen ends it and
// everything it scheduled. The screen is its view and its input: it turns touches into the
// game's hover test and drop, and the game's results and timeline events into the 64 cell
// sprites, the three waiting pieces, the score label, animations and sounds. The two screens
// derive from it and fill in what differs (their mode, their best score, the bomb views);
// neither derives from the other.
class GameScreen : public eng::LayerColor {
public:
    static constexpr int kBackgroundZ = 0;
    static constexpr int kCellZ = 1;
    static constexpr int kPieceZ = 10;
    static constexpr int kHeldPieceZ = 20;
    static constexpr int kLayoutZ = 40;
    static constexpr int kBannerZ = 40;
    static constexpr int kGainZ = 350;
    static constexpr int kEffectZ = 1000;
    static constexpr int kOverlayZ = 1000;

    // A touch that ends within this distance of where it began, never having gone further,
    // is a tap: the piece goes back to its slot without a drop.
    static constexpr float kTapSlop = 10.0f;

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
    static constexpr float kHintTime = 1.0f;
    static void enableHintKey(bool enabled) { hintKeyEnabled = enabled; }
    void showHint();
    void onKeyReleased(eng::KeyCode key) override;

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

    // State the rules, the overlays and the tests read.
    const std::vector<BrovikPendingNode*>& getPendingNodes() const { return pendingNodes; }
    BrovikGameElement* getElement(int row, int col) const {
        return gridElements[static_cast<std::size_t>(row * 8 + col)];
    }
    rules::Board& getBoard() { return board; }
    // The game on this screen; null only while none has been started.
    rules::Game* getGame() const { return game.get(); }
    int getScore() const;
    int getShowScore() const { return showScore; }
    bool getIsGameOver() const;
    BrovikPendingNode* getCurPendingNode() const { return curPendingNode; }
    eng::Vec2 getBoardOrigin() const { return boardOrigin; }
    eng::Vec2 getSlotCentre(int slot) const;
    eng::TextAtlas* getCurScoreLabel() const { return curScoreLabel; }
    eng::TextAtlas* getMaxScoreLabel() const { return maxScoreLabel; }

protected:
    GameScreen();

    // The creation sequence shared by both screens; false only if the layer cannot be made.
    bool initScreen();

    // What differs between the modes.
    virtual rules::GameMode gameMode() const = 0;
    virtual int storedBestScore() const = 0;
    // The touch id that holds a piece: one value per screen class, for the whole process.
    virtual int& touchId() = 0;
    // Game-scoped views a restart must not leave behind (the bomb screen's shake).
    virtual void onRestart() {}

    // A new game object for this screen's mode, on the process's records; the one before
    // it, if any, ends first.
    void newGame();
    // Ends the running game (restart, home, the screen going): its timers go with it.
    void endGame();
    // Shows one event of the game's timeline.
    void showEvent(const rules::GameEvent& event);
    // The game's timeline runs in the per-frame update, which starts again for it here.
    void keepTicking() { scheduleUpdate(); }
    // The waiting slot of a piece, or -1.
    int slotOf(const BrovikPendingNode* piece) const;
    // Brings the cells' preview marks and colours in line with the game's board.
    void showPreview();
    // Shows the blocks a drop put down.
    void showCommit(const rules::DropResult& drop);
    // Shows the game's board on freshly created cells.
    void showBoard();
    // Where the floating gain text may go: its point kept so that the plus sign (leftWidth
    // units left of it) and the number (rightWidth units right of it) stay inside the
    // visible area, and below the score labels at the top of their flight.
    eng::Vec2 gainPointInside(eng::Vec2 point, float leftWidth, float rightWidth) const;
    void refreshBestLabel();
    void showScoreLabel(int value);
    void createCells();
    void removeCells();
    void removePendingNodes();
    void dealOpeningPieces(const std::array<const BrovikPendingTile*, 3>& shapes);
    BrovikPendingNode* makePiece(const BrovikPendingTile* shape);
    rules::RowCol anchorCell(const BrovikPendingNode* piece) const;

    eng::Vec2 boardOrigin;
    eng::Vec2 slotCenter;
    std::array<eng::Rect, 3> slotRects{};
    BrovikPendingNode* curPendingNode = nullptr;
    std::vector<BrovikPendingNode*> pendingNodes;
    rules::RowCol lastHoverCell{-1, -1};
    std::vector<BrovikGameElement*> crushList;
    int showScore = 0;
    int crushLineCount = 0;
    eng::TextAtlas* curScoreLabel = nullptr;
    eng::TextAtlas* maxScoreLabel = nullptr;
    std::array<BrovikGameElement*, rules::Board::kCellCount> gridElements{};
    // The cell sprites, as a board the views walk.
    rules::Board board;
    // The layout area the screen was laid out in (layoutArea()).
    float visibleWidth = 720.0f;
    float visibleHeight = 1280.0f;
    // The layout's "topleft" and "topright" groups, on the visible area's edges.
    eng::Widget* topLeft = nullptr;
    eng::Widget* topRight = nullptr;

    std::unique_ptr<rules::Game> game;
    // The drop being shown: the results the views read while they run.
    rules::DropResult lastDrop;
    // The game-over banner of the running game, if it has come.
    eng::Sprite* banner = nullptr;
    // Where the finger came down on the held piece, and whether it has gone further than a
    // tap since.
    eng::Vec2 touchStart;
    bool dragged = false;

private:
    void placeTopCorners();

    static inline bool hintKeyEnabled = false;
};
