#pragma once

#include "rules/Board.h"
#include "rules/BoardGeometry.h"

#include "engine/base/RefPtr.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/TouchEventType.h"

#include <array>
#include <vector>

struct BrovikPendingTile;
class BrovikGameElement;
class BrovikPendingNode;

namespace eng {
class TextAtlas;
class Touch;
class Widget;
} // namespace eng

// Everything the classic and the bomb game screens do alike: the board of 64 cells, the three
// waiting pieces, the score, touch handling, the drop sequence, clearing, the game-over test
// and sequence. The two screens derive from it and fill in what differs (their record, their
// dealer, their best score, the bomb rules); neither derives from the other.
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

    ~GameScreen() override;

    // Starts a new game.
    void restart();
    // Resumes the game saved in this screen's record.
    void loadFromArchieve();
    // Writes the running game into this screen's record and stores all records.
    virtual void saveMatrixData() = 0;

    // Placement (rules on this screen's board).
    eng::Vec2 getPointByRowCol(int row, int col) const;
    void getRowAndColByPoint(eng::Vec2 point, int& row, int& col) const;
    bool matchTileByRowAndCol(BrovikPendingNode* piece, int row, int col);
    void resetTipsTiles();
    void showTipsTiles();
    bool matchTiles();
    bool canPlace();

    // Clearing and scoring.
    virtual void checkToCrush();
    void pushToCrushList(const std::vector<BrovikGameElement*>& cells);
    void crushPendingTiles();
    eng::Vec2 getMatchPos() const;
    void animScore(eng::Vec2 point, int amount);

    // Game over.
    bool noMatchTiles(BrovikPendingNode* piece);
    virtual void checkGameOver();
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

    void update(float dt) override;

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
    int getScore() const { return score; }
    int getShowScore() const { return showScore; }
    bool getIsGameOver() const { return isGameOver; }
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
    virtual const BrovikPendingTile* dealShape() = 0;
    virtual int storedBestScore() const = 0;
    virtual bool hasSavedGame() const = 0;
    // Empties this mode's record and stores all records.
    virtual void discardSavedGame() = 0;
    // Resuming: the saved score, the saved board shown on the fresh cells, and the saved
    // pieces' shapes (an unknown one dealt afresh).
    virtual int savedScore() const = 0;
    virtual void restoreSavedBoard() = 0;
    virtual std::array<const BrovikPendingTile*, 3> restoreSavedPieces() = 0;
    virtual void offerBestScore(int finalScore) = 0;
    // The bomb step of a drop that cleared nothing.
    virtual void onQuietPlacement() {}
    virtual void onRestart() {}
    // The touch id that holds a piece: one value per screen class, for the whole process.
    virtual int& touchId() = 0;

    void scheduleGameOverTest(float delay);
    // Adds a gain and starts the per-frame count-up of the score label.
    void addToScore(int gain);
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
    bool isGameOver = false;
    std::vector<BrovikGameElement*> crushList;
    int score = 0;
    int showScore = 0;
    int crushLineCount = 0;
    eng::TextAtlas* curScoreLabel = nullptr;
    eng::TextAtlas* maxScoreLabel = nullptr;
    std::array<BrovikGameElement*, rules::Board::kCellCount> gridElements{};
    rules::Board board;
    float visibleWidth = 720.0f;
    float visibleHeight = 1280.0f;
};
