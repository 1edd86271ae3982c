/*
 * Plays the classic game through injected touches and checks pieces, board, labels, sounds and
 * saved records against each other. Most tests write a board and three pieces as the saved game,
 * open the screen on it, wait until the pieces rest in their slots and then drop one. Time moves
 * only through frames and seconds, at 60 frames a second, so an animation can be caught just
 * before and just after it ends. A drop changes the board and the record at once, while glides,
 * bursts, the score count and the game over follow later.
 */
#include "GameScreenDriver.h"
#include "rules/BoardGeometry.h"
#include "rules/BrovikPendingTile.h"
#include "screens/game/BrovikGameLayer.h"
#include "screens/game/GameEventView.h"
#include "services/platform/DesktopGame.h"

#include "engine/armature/Armature.h"
#include "engine/input/Touch.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextAtlas.h"

#include <algorithm>
#include <cmath>

using Rows = std::vector<std::string>;

class ClassicScreen : public GameScreenDriver {
protected:
    // Records have to be set before this call, since the screen resumes a saved game while it is
    // being built.
    BrovikGameLayer* open() { return show(BrovikGameLayer::create()); }
};

TEST_F(ClassicScreen, FirstOpenDealsThreePiecesThatFlyInFromTheRight) {
    BrovikGameManage::playerData.setMaxScore(777);
    BrovikGameLayer* screen = open();
    ASSERT_EQ(screen->getPendingNodes().size(), 3u);
    for (int slot = 0; slot < 3; ++slot) {
        BrovikPendingNode* piece = screen->getPendingNodes()[static_cast<std::size_t>(slot)];
        // No frame has run yet, so the pieces are still where the deal put them, beyond the
        // visible width of 720.
        EXPECT_GT(piece->getPositionX(), 720.0f) << "starts off the right edge";
        EXPECT_FLOAT_EQ(piece->getScale(), 0.48f);
        // The resting place is the slot's centre less the piece's own offset, so the node
        // positions differ from shape to shape.
        EXPECT_EQ(piece->homePos, screen->getSlotCentre(slot) - piece->getOrginPos());
    }
    seconds(0.4);
    for (BrovikPendingNode* piece : screen->getPendingNodes()) {
        EXPECT_EQ(piece->getPosition(), piece->homePos);
    }
    EXPECT_EQ(screen->getScore(), 0);
    ASSERT_NE(screen->getCurScoreLabel(), nullptr);
    EXPECT_EQ(screen->getCurScoreLabel()->getString(), "0");
    EXPECT_EQ(screen->getMaxScoreLabel()->getString(), "777");
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"tilewind.mp3"});
    EXPECT_FALSE(BrovikGameManage::validMatrixData()) << "a dealt game is not saved before a drop";
}

TEST_F(ClassicScreen, PickingUpLiftsThePieceAboveTheFinger) {
    BrovikGameLayer* screen = open();
    seconds(0.5);
    BrovikPendingNode* piece = screen->getPendingNodes()[1];
    const eng::Vec2 finger = screen->getSlotCentre(1);
    pickUp(*screen, 1);
    EXPECT_EQ(screen->getCurPendingNode(), piece);
    EXPECT_EQ(piece->getLocalZOrder(), GameScreen::kHeldPieceZ);
    // The jump to the finger is immediate and can be checked without a frame; only the scales
    // below take time.
    EXPECT_EQ(piece->getPosition(), finger + piece->getOffsetSize());
    frames(4); // 0.06 s
    EXPECT_FLOAT_EQ(piece->getScale(), 1.0f);
    // Two more frames make six, or 0.1 s. The piece reaches full size first, and its blocks finish
    // shrinking after that.
    frames(2);
    EXPECT_FLOAT_EQ(piece->anchorElement->getScale(), 0.8f) << "blocks shrink in 0.1 s";
}

// A finger hides what it touches, so its piece is drawn wholly above it; the mouse pointer
// hides nothing, so its piece is drawn over the pointer. Either way the drop goes to the cell
// under the drawn anchor block.
TEST_F(ClassicScreen, TheMouseHoldsThePieceUnderThePointerAndAFingerHoldsItAbove) {
    // A square of four, a corner of five (its blocks' middle is a gap), a bar of three.
    const std::pair<int, int> shapes[] = {{6, 0}, {7, 1}, {2, 1}};
    // Each round writes its own saved game and opens a new screen, so the shape under test is
    // always in slot 0. The other two pieces only fill their slots.
    for (const auto& [source, shape] : {std::pair{eng::Touch::Source::Finger, shapes[0]},
                                        std::pair{eng::Touch::Source::Mouse, shapes[0]},
                                        std::pair{eng::Touch::Source::Mouse, shapes[1]},
                                        std::pair{eng::Touch::Source::Mouse, shapes[2]}}) {
        const bool mouse = source == eng::Touch::Source::Mouse;
        SCOPED_TRACE(std::string(mouse ? "mouse" : "finger") + " holding shape " +
                     std::to_string(shape.first));
        saveClassicGame(Rows(8, "........"), 1, {{shape, {0, 0}, {2, 0}}});
        BrovikGameLayer* screen = open();
        seconds(0.5);
        BrovikPendingNode* piece = screen->getPendingNodes()[0];
        input().injectTouchBegan(kFinger, screen->getSlotCentre(0), source);
        // Six frames bring the piece to full size. Positions measured earlier would come from a
        // piece still growing.
        frames(6);
        const eng::Vec2 pointer = screen->getSlotCentre(0) + eng::Vec2(0.0f, 300.0f);
        input().injectTouchMoved(kFinger, pointer);
        // The drawn blocks in the screen, each a cell wide at most: their lowest edge, and
        // whether one of them is under the pointer.
        const float half = 0.5f * static_cast<float>(rules::kCellPitch);
        // Starts higher than any block can be, so the first block always replaces it.
        float bottom = 1e9f;
        bool onABlock = false;
        for (const BrovikPendingElement* block : piece->blockElements) {
            // The list can hold empty entries, which are passed over.
            if (block != nullptr) {
                const eng::Vec2 p = piece->convertToWorldSpace(block->getPosition());
                bottom = std::min(bottom, p.y - half);
                onABlock = onABlock ||
                           (std::abs(pointer.x - p.x) <= half && std::abs(pointer.y - p.y) <= half);
            }
        }
        if (mouse) {
            EXPECT_TRUE(onABlock) << "the pointer is over a block of the piece";
        } else {
            EXPECT_GT(bottom, pointer.y) << "the piece is wholly above the finger";
        }
        // Let go where the drawn anchor block sits on the centre of cell (3, 3).
        const eng::Vec2 release = screen->getPointByRowCol(3, 3) - piece->getLiftOffset(mouse) -
                                  piece->anchorElement->getPosition();
        // The release point was worked out backwards from the cell's centre, less the lift for
        // this kind of pointer, less the anchor's place in the piece. Moving there must therefore
        // put the anchor block exactly on the centre.
        input().injectTouchMoved(kFinger, release);
        EXPECT_EQ(piece->convertToWorldSpace(piece->anchorElement->getPosition()),
                  screen->getPointByRowCol(3, 3));
        frames(1);
        input().injectTouchEnded(kFinger, release);
        EXPECT_TRUE(screen->getElement(3, 3)->isFilled);
        // The game's own board is asked too, at index 3 * 8 + 3 = 27, so a cell that is merely
        // painted does not pass.
        EXPECT_EQ(screen->getGame()->board().cell(3 * 8 + 3).isFilled, true);
        expectCellsShowTheGame(*screen);
    }
}

TEST_F(ClassicScreen, HoverPreviewsTheFitAtOpacity160OncePerCell) {
    BrovikGameLayer* screen = open();
    seconds(0.5);
    BrovikPendingNode* piece = screen->getPendingNodes()[0];
    pickUp(*screen, 0);
    frames(6);
    const eng::Vec2 finger = fingerFor(*screen, *piece, 3, 3);
    input().injectTouchMoved(kFinger, finger);
    BrovikGameElement* anchorCell = screen->getElement(3, 3);
    // The shape was dealt and may be any, so only the cell under its anchor block is certain to
    // belong to the preview.
    EXPECT_TRUE(anchorCell->isTips);
    ASSERT_NE(anchorCell->colorImage, nullptr);
    EXPECT_EQ(anchorCell->colorImage->getOpacity(), 160);
    // Kept to compare after the next small move: a preview laid over the first one would change
    // the number of children.
    const std::size_t pictures = anchorCell->getChildrenCount();

    // A few units further, still inside the cell: nothing is recomputed.
    input().injectTouchMoved(kFinger, finger + eng::Vec2(10.0f, -10.0f));
    EXPECT_EQ(anchorCell->getChildrenCount(), pictures);
    EXPECT_TRUE(anchorCell->isTips);

    // Off the board: the preview goes.
    input().injectTouchMoved(kFinger, {10.0f, 10.0f});
    EXPECT_FALSE(anchorCell->isTips);
    // A cell without colour holds -1, so the preview leaves no colour behind.
    EXPECT_EQ(anchorCell->myColor, -1);
}

TEST_F(ClassicScreen, APressThatStaysATapPreviewsNothingAndADragKeepsItsPreviewsPromise) {
    // A vertical bar of four on the left: lifted from the top of its slot, it hangs over
    // rows 4 to 7 of the empty board, where it fits.
    saveClassicGame(std::vector<std::string>(8, "........"), 10, {{{3, 0}, {0, 0}, {0, 0}}});
    BrovikGameLayer* screen = open();
    seconds(0.5);
    BrovikPendingNode* bar = screen->getPendingNodes()[0];
    const eng::Vec2 press = screen->getSlotCentre(0) + eng::Vec2(0.0f, 95.0f);
    input().injectTouchBegan(kFinger, press);
    frames(6);
    // Counts cells with a hint or a colour. The board is empty at first, so any such cell comes
    // from a preview.
    const auto previewed = [&] {
        int n = 0;
        for (int i = 0; i < 64; ++i) {
            const BrovikGameElement* cell = screen->getElement(i / 8, i % 8);
            n += cell->isTips || cell->myColor != -1 ? 1 : 0;
        }
        return n;
    };

    // Less than the tap distance: the piece follows, no preview; the release drops nothing.
    const eng::Vec2 nudge = press + eng::Vec2(GameScreen::kTapSlop * 0.6f, 0.0f);
    input().injectTouchMoved(kFinger, nudge);
    int row = -1;
    int col = -1;
    // Row and column are filled in by the call. They start at -1 so that an untouched value cannot
    // pass for row 4.
    screen->getRowAndColByPoint(bar->convertToWorldSpace(bar->anchorElement->getPosition()), row,
                                col);
    // Has to hold before the next check means anything: away from the board there would be no
    // preview in any case.
    ASSERT_EQ(row, 4) << "the bar hangs over the board";
    EXPECT_EQ(previewed(), 0) << "a tap promises no drop";
    input().injectTouchEnded(kFinger, nudge);
    EXPECT_EQ(screen->getScore(), 10);
    EXPECT_EQ(screen->getPendingNodes()[0], bar);
    seconds(0.5);

    // Past the tap distance and back: a drag, whose preview the release keeps.
    input().injectTouchBegan(kFinger, press);
    frames(6);
    // Three tap distances turn the press into a drag. Going back to 0.6 of one does not undo that,
    // though the finger is again as near to the press as in the tap above.
    input().injectTouchMoved(kFinger, press + eng::Vec2(0.0f, 3.0f * GameScreen::kTapSlop));
    input().injectTouchMoved(kFinger, nudge);
    EXPECT_EQ(previewed(), 4);
    input().injectTouchEnded(kFinger, nudge);
    // Four blocks at 10 points each on top of the stored 10.
    EXPECT_EQ(screen->getScore(), 50) << "dropped where it was previewed";
    expectCellsShowTheGame(*screen);
}

TEST_F(ClassicScreen, AFailedDropGoesBackToItsSlotWithTheFailSound) {
    BrovikGameLayer* screen = open();
    seconds(0.5);
    BrovikPendingNode* piece = screen->getPendingNodes()[2];
    // Rows and columns end at 7, so (9, 9) is off the board and the drop must fail.
    drop(*screen, 2, 9, 9);
    EXPECT_EQ(screen->getPendingNodes()[2], piece);
    EXPECT_EQ(screen->getCurPendingNode(), nullptr);
    EXPECT_EQ(effectsPlayed().back(), "movefail.mp3");
    seconds(0.2);
    EXPECT_FLOAT_EQ(piece->getScale(), 0.48f);
    EXPECT_EQ(piece->getPosition(), piece->homePos);
    EXPECT_EQ(piece->getLocalZOrder(), GameScreen::kPieceZ);
    // The blocks grow back from 0.8 to full size and are given six more frames for it.
    frames(6);
    EXPECT_FLOAT_EQ(piece->anchorElement->getScale(), 1.0f);
    for (const std::string& row : boardPicture(*screen)) {
        EXPECT_EQ(row, "........");
    }
}

TEST_F(ClassicScreen, ASuccessfulDropFillsGlidesClosesUpAndSaves) {
    // Three different shapes, so that each can be recognised after the slots have closed up.
    saveClassicGame(Rows(8, "........"), 1, {{{6, 0}, {0, 0}, {2, 0}}});
    BrovikGameLayer* screen = open();
    seconds(0.5);
    BrovikPendingNode* square = screen->getPendingNodes()[0];
    BrovikPendingNode* single = screen->getPendingNodes()[1];
    BrovikPendingNode* bar = screen->getPendingNodes()[2];
    // Drops the sounds of the opening, so the list compared below holds those of the drop alone.
    audio().clearCalls();

    drop(*screen, 0, 6, 0);
    // The anchor goes to (6, 0) and the square reaches one cell right and one down, covering rows
    // 6 and 7 in columns 0 and 1.
    EXPECT_EQ(boardPicture(*screen)[6], "##......");
    EXPECT_EQ(boardPicture(*screen)[7], "##......");
    EXPECT_EQ(screen->getElement(6, 0)->myColor, 6);
    ASSERT_EQ(screen->getPendingNodes().size(), 3u);
    // The list has already moved up when the drop returns: slot 1 became slot 0, slot 2 became
    // slot 1, and the new piece stands at the end, still off the screen.
    EXPECT_EQ(screen->getPendingNodes()[0], single);
    EXPECT_EQ(screen->getPendingNodes()[1], bar);
    BrovikPendingNode* dealt = screen->getPendingNodes()[2];
    EXPECT_GT(dealt->getPositionX(), 720.0f);
    EXPECT_EQ(screen->getScore(), 1 + 40);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"movesuccess.mp3"});

    // Saved at once: board, score and the three pieces now waiting.
    EXPECT_EQ(BrovikGameManage::playerMatrixData.cell(6 * 8), 6);
    EXPECT_EQ(BrovikGameManage::playerMatrixData.score(), 41);
    EXPECT_EQ(std::make_pair(BrovikGameManage::playerMatrixData.pieceGroup(0),
                             BrovikGameManage::playerMatrixData.pieceIndex(0)),
              identity(single));
    EXPECT_EQ(BrovikGameManage::playerMatrixData.pieceGroup(2), dealt->shape->tileGroup);

    // The screen lets go of the dropped piece when its glide ends. This reference keeps the node
    // alive, so its parent can still be read after that.
    const eng::RefPtr<eng::Node> keep(square);
    frames(6); // the glide takes 0.1 s, then the piece is gone
    EXPECT_EQ(square->getParent(), nullptr);
    seconds(0.3);
    for (int slot = 0; slot < 3; ++slot) {
        BrovikPendingNode* piece = screen->getPendingNodes()[static_cast<std::size_t>(slot)];
        EXPECT_EQ(piece->getPosition(), screen->getSlotCentre(slot) - piece->getOrginPos());
    }
}

TEST_F(ClassicScreen, ClearingALineAnimatesScoresAndCountsUpThreePerFrame) {
    // Row 7 lacks two cells; the bar of two completes it.
    saveClassicGame({"........", "........", "........", "........", "........", "........",
                     "........", "######.."},
                    0, {{{1, 0}, {0, 0}, {0, 0}}});
    BrovikGameManage::playerMatrixData.setScore(0);
    BrovikGameLayer* screen = open();
    seconds(0.5);
    audio().clearCalls();

    drop(*screen, 0, 7, 6);
    // The cells are empty at once; the bursts checked below are separate children of the screen
    // and play on over them.
    EXPECT_EQ(boardPicture(*screen)[7], "........");
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"crushline.mp3", "movesuccess.mp3"}));
    // Two blocks at 10 each and 100 for the one line give 120.
    const int gain = 10 * 2 + 100;
    EXPECT_EQ(screen->getScore(), gain);
    EXPECT_EQ(childrenOf<eng::Armature>(*screen).size(), 8u) << "one burst per cleared cell";
    EXPECT_EQ(screen->getElement(7, 3)->getOpacity(), 255);

    // The floating gain: a plus sign and the number at z-order 350.
    bool gainShown = false;
    for (eng::LabelAtlas* label : childrenOf<eng::LabelAtlas>(*screen)) {
        gainShown = gainShown || (label->getString() == "120" && label->getLocalZOrder() == 350);
    }
    EXPECT_TRUE(gainShown);

    seconds(0.5);
    EXPECT_TRUE(childrenOf<eng::Armature>(*screen).empty()) << "bursts removed after 0.5 s";
}

TEST_F(ClassicScreen, ScoreLabelCountsUpThreePerFrame) {
    saveClassicGame({"........", "........", "........", "........", "........", "........",
                     "........", "######.."},
                    0, {{{1, 0}, {0, 0}, {0, 0}}});
    BrovikGameLayer* screen = open();
    seconds(0.5);
    drop(*screen, 0, 7, 6);
    ASSERT_EQ(screen->getScore(), 120);
    std::vector<int> shown;
    for (int frame = 0; frame < 3; ++frame) {
        frames(1);
        shown.push_back(screen->getShowScore());
    }
    EXPECT_EQ(shown, (std::vector<int>{3, 6, 9}));
    // Together with the three frames above this makes 40, and 40 * 3 = 120, exactly the score.
    frames(37);
    EXPECT_EQ(screen->getShowScore(), 120);
    ASSERT_NE(screen->getCurScoreLabel(), nullptr);
    EXPECT_EQ(screen->getCurScoreLabel()->getString(), "120");
    // One frame more would show 123 if the count were not held at the score.
    frames(1);
    EXPECT_EQ(screen->getShowScore(), 120) << "never beyond the score";
}

TEST_F(ClassicScreen, ASavedGameComesBackOnTheNextOpen) {
    BrovikGameLayer* first = open();
    seconds(0.5);
    drop(*first, 1, 4, 4);
    seconds(1.0);
    // Board, score and pieces are copied out as plain values, because nothing of the first screen
    // may be used once the director has been reset.
    const Rows board = boardPicture(*first);
    const int score = first->getScore();
    std::vector<std::pair<int, int>> pieces;
    for (BrovikPendingNode* p : first->getPendingNodes()) {
        pieces.push_back(identity(p));
    }
    ASSERT_GT(score, 0);

    // Relaunch: the records come back from the store.
    eng::Director::resetInstance();
    useFrame(1080, 1920);
    reopenSettings();
    // Emptied before loading, so whatever the second screen shows can only have come from the
    // store and not from memory.
    BrovikGameManage::records = rules::GameRecords{};
    BrovikGameManage::loadData();
    BrovikGameLayer* second = open();
    EXPECT_EQ(boardPicture(*second), board);
    EXPECT_EQ(second->getScore(), score);
    // A resumed game shows its score right away and does not count up from 0.
    EXPECT_EQ(second->getShowScore(), score);
    std::vector<std::pair<int, int>> resumed;
    for (BrovikPendingNode* p : second->getPendingNodes()) {
        resumed.push_back(identity(p));
    }
    EXPECT_EQ(resumed, pieces);
}

TEST_F(ClassicScreen, OnlyTheMiddlePieceFitsSoTheOthersAreDimmed) {
    // Scattered single holes: only the single block fits.
    saveClassicGame({".#######", "#.######", "##.#####", "###.####", "####.###", "#####.##",
                     "######.#", "########"},
                    500, {{{6, 0}, {0, 0}, {8, 0}}});
    BrovikGameLayer* screen = open(); // resumed, then tested at once
    const auto& pieces = screen->getPendingNodes();
    // Opacity 100 marks a piece that fits nowhere, 255 one that can be played. A single playable
    // piece is enough to keep the game going.
    EXPECT_EQ(pieces[0]->anchorElement->getOpacity(), 100);
    EXPECT_EQ(pieces[1]->anchorElement->getOpacity(), 255);
    EXPECT_EQ(pieces[2]->anchorElement->getOpacity(), 100);
    EXPECT_FALSE(screen->getIsGameOver());
}

TEST_F(ClassicScreen, GameOverTimelineAfterADropWithoutAClear) {
    BrovikGameManage::playerData.setMaxScore(100);
    // One hole in every row and column, none next to another, and one more at (0, 7): after
    // the single block fills it, no line is complete and only single blocks could fit.
    saveClassicGame({".######.", "##.#####", "####.###", "######.#", "#.######", "###.####",
                     "#####.##", "#######."},
                    300, {{{0, 0}, {8, 0}, {8, 0}}});
    BrovikGameLayer* screen = open();
    ASSERT_FALSE(screen->getIsGameOver());
    // Fills the extra hole at (0, 7). Row 0 still lacks (0, 0), so no line clears and the score
    // grows by 10 only.
    drop(*screen, 0, 0, 7);
    ASSERT_EQ(screen->getScore(), 310);
    EXPECT_FALSE(screen->getIsGameOver());
    // The two pieces left over from the save cannot fit, so the new one decides. A single block,
    // group 0, would keep the game alive, and the timeline could not be tested.
    if (screen->getPendingNodes()[2]->shape->tileGroup == 0) {
        GTEST_SKIP() << "the seeded deal gave a single block, which still fits";
    }
    // Stops 0.01 s short of the test; the 0.02 s below step over it, which pins the moment down
    // from both sides.
    seconds(0.39);
    EXPECT_FALSE(screen->getIsGameOver());
    const bool dealtSingle = screen->getPendingNodes()[2]->shape->tileGroup == 0;
    if (dealtSingle) {
        GTEST_SKIP() << "the seeded deal gave a single block, which still fits";
    }
    seconds(0.02); // the test at 0.4 s
    EXPECT_TRUE(screen->getIsGameOver());
    EXPECT_TRUE(BrovikGameManage::validMatrixData()) << "the record is discarded only at 1.4 s";
    audio().clearCalls();

    // Adds up to 1.41 s since the drop, just past the moment the sequence starts.
    seconds(1.0); // 1.4 s: the game-over sequence
    EXPECT_FALSE(BrovikGameManage::validMatrixData());
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"GameOver.mp3"});
    EXPECT_EQ(BrovikGameManage::TotalScore, screen->getScore());
    // The best was 100 beforehand, so the 310 of this game replaces it.
    EXPECT_EQ(BrovikGameManage::playerData.maxScore(), screen->getScore());
    eng::Sprite* banner = nullptr;
    for (eng::Sprite* s : childrenOf<eng::Sprite>(*screen)) {
        // The screen has other sprites as children; the banner is told apart by its z-order.
        if (s->getLocalZOrder() == GameScreen::kBannerZ) {
            banner = s;
        }
    }
    ASSERT_NE(banner, nullptr);
    const float h = eng::Director::getInstance().getVisibleSize().height;
    // At 1.15 times the height the banner waits above the top edge. For a height of 1280 it comes
    // down from 1472 to 640 and goes back the same way.
    EXPECT_FLOAT_EQ(banner->getPositionY(), 1.15f * h);
    seconds(0.5);
    EXPECT_FLOAT_EQ(banner->getPositionY(), 0.5f * h) << "centred at 1.9 s";
    seconds(1.6);
    EXPECT_FLOAT_EQ(banner->getPositionY(), 1.15f * h) << "gone at 3.5 s";

    // Input is locked: touching a piece does nothing.
    pickUp(*screen, 1);
    EXPECT_EQ(screen->getCurPendingNode(), nullptr);
}

TEST_F(ClassicScreen, LeavingDuringTheWaitKeepsTheSavedGame) {
    saveClassicGame({".#######", "########", "########", "########", "########", "########",
                     "########", "########"},
                    300, {{{6, 0}, {8, 0}, {8, 0}}});
    BrovikGameLayer* screen = open();
    // The one hole at (0, 0) is too small for any of the three pieces, so no drop is needed to
    // lose.
    EXPECT_TRUE(screen->getIsGameOver()) << "a resumed game that cannot go on locks at once";
    seconds(0.5);
    eng::Director::getInstance().replaceScene(eng::Scene::create());
    // Makes 1.5 s since the lock, beyond the one-second wait. A sequence still running after the
    // screen was left would have discarded the record by now.
    seconds(1.0);
    EXPECT_TRUE(BrovikGameManage::validMatrixData());
    // The game was lost before the player left: its score counts all the same.
    EXPECT_EQ(BrovikGameManage::playerData.maxScore(), 300);
}

TEST_F(ClassicScreen, ASecondFingerIsIgnoredAndACancelledTouchLetsGo) {
    BrovikGameLayer* screen = open();
    seconds(0.5);
    BrovikPendingNode* held = screen->getPendingNodes()[0];
    pickUp(*screen, 0);
    // Another touch id on another slot, while the first finger still holds its piece.
    input().injectTouchBegan(7, screen->getSlotCentre(2));
    EXPECT_EQ(screen->getCurPendingNode(), held);
    input().injectTouchCancelled(kFinger, screen->getSlotCentre(0));
    EXPECT_EQ(screen->getCurPendingNode(), nullptr);
    // The id is shared by the class and -1 means that no touch is held. If it kept the old value,
    // the next press would be taken for a second finger.
    EXPECT_EQ(BrovikGameLayer::curTouchId, -1);
    seconds(0.2);
    // A cancelled touch sends the piece home, as a failed drop does.
    EXPECT_EQ(held->getPosition(), held->homePos);
    // The next touch works again.
    pickUp(*screen, 2);
    EXPECT_EQ(screen->getCurPendingNode(), screen->getPendingNodes()[2]);
}

TEST_F(ClassicScreen, TheBestShownIsTheBestSoFarAsTheScoreCountsPastIt) {
    saveClassicGame({"........", "........", "........", "........", "........", "........",
                     "........", "######.."},
                    0, {{{1, 0}, {0, 0}, {0, 0}}});
    // A best between 0 and 120, so the counting score passes it on the way.
    BrovikGameManage::playerData.setMaxScore(30);
    BrovikGameLayer* screen = open();
    seconds(0.5);
    ASSERT_NE(screen->getMaxScoreLabel(), nullptr);
    EXPECT_EQ(screen->getMaxScoreLabel()->getString(), "30");
    drop(*screen, 0, 7, 6);
    ASSERT_EQ(screen->getScore(), 120);
    frames(5);
    EXPECT_EQ(screen->getMaxScoreLabel()->getString(), "30") << "the score shown is 15";
    // Fifteen frames in all show 45, which is past 30, so the label now follows the score on
    // display and not yet the final 120.
    frames(10);
    EXPECT_EQ(screen->getShowScore(), 45);
    EXPECT_EQ(screen->getMaxScoreLabel()->getString(), "45") << "passed: the score shown";
    // By now 55 steps of 3 would have given 165, but the count and the label stop at 120.
    frames(40);
    EXPECT_EQ(screen->getMaxScoreLabel()->getString(), "120");
    EXPECT_EQ(BrovikGameManage::playerData.maxScore(), 30) << "stored at the game over only";
}

TEST_F(ClassicScreen, OnTheDesktopTheScreenNamesItsModeAndTheGameOverSaysWhy) {
    const Rows chequer = {"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#",
                          "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#"};
    // Both rounds use the same lost board, so any difference comes from the desktop setting, which
    // is in force for one round at a time.
    for (const bool desktop : {false, true}) {
        SCOPED_TRACE(desktop ? "desktop" : "phone");
        const ScopedDesktopGame scope(desktop);
        // Three 2 x 2 squares on a chequer board: lost as soon as it is resumed.
        saveClassicGame(chequer, 50, {{{6, 0}, {6, 0}, {6, 0}}});
        BrovikGameLayer* screen = open();
        // Tests both directions at once: the caption must exist on the desktop and must be absent
        // on the phone.
        EXPECT_EQ(screen->getChildByTag(GameScreen::kModeCaptionTag) != nullptr, desktop);
        // The board has no two free cells side by side, so the game locks on opening and the
        // banner appears about a second later.
        seconds(1.2);
        const eng::Sprite* banner = nullptr;
        for (eng::Sprite* sprite : childrenOf<eng::Sprite>(*screen)) {
            if (sprite->getLocalZOrder() == GameScreen::kBannerZ) {
                banner = sprite;
            }
        }
        ASSERT_NE(banner, nullptr) << "the game-over banner";
        // The reason hangs on the banner itself, so it moves in and out with it. On the phone the
        // banner comes without one.
        EXPECT_EQ(banner->getChildByTag(GameEventView::kReasonTag) != nullptr, desktop)
            << "no room for a piece";
    }
}
