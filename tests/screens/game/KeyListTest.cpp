// The desktop's in-game key list (F1 or "?"): what opens and closes it, and the game standing
// still under it.
#include "GameScreenDriver.h"
#include "screens/game/BrovikGameLayer.h"
#include "screens/game/KeyListLayer.h"
#include "screens/overlays/BrovikPauseLayer.h"
#include "services/platform/DesktopGame.h"

#include "engine/input/Touch.h"
#include "engine/ui/Widget.h"

using Rows = std::vector<std::string>;

// The desktop_ member puts each test in desktop mode before its body runs; a test that needs a
// phone overrides it in an inner scope.
class KeyList : public GameScreenDriver {
protected:
    void TearDown() override {
        GameScreen::enableHintKey(false);
        GameScreenDriver::TearDown();
    }

    // Turns the hint key on as well, so H is live in these games; the teardown resets that shared
    // switch.
    BrovikGameLayer* openDesktopGame() {
        GameScreen::enableHintKey(true);
        BrovikGameLayer* screen = show(BrovikGameLayer::create());
        seconds(0.5);
        return screen;
    }

    KeyListLayer* keyList(GameScreen& screen) {
        const auto lists = childrenOf<KeyListLayer>(screen);
        return lists.empty() ? nullptr : lists.front();
    }

    // Sends both halves of a keystroke. The screen acts on releases too, as H does, so the list
    // has to keep both from the game.
    void press(eng::KeyCode key) {
        input().injectKeyPressed(key);
        input().injectKeyReleased(key);
    }

    const ScopedDesktopGame desktop_;
};

TEST_F(KeyList, F1OrQuestionOpensItAndItsKeysCloseItWithoutReachingTheGame) {
    BrovikGameLayer* screen = openDesktopGame();
    // Two openers times six closers give twelve rounds on one screen. Each must end with no list,
    // no pause overlay and no held piece, since the next round starts from there.
    for (const eng::KeyCode opener : {eng::KeyCode::F1, eng::KeyCode::Question}) {
        for (const eng::KeyCode closer :
             {eng::KeyCode::Escape, eng::KeyCode::F1, eng::KeyCode::Question, eng::KeyCode::Return,
              eng::KeyCode::Space, eng::KeyCode::Backspace}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(opener)) + " then " +
                         std::to_string(static_cast<int>(closer)));
            press(opener);
            frames(1);
            KeyListLayer* list = keyList(*screen);
            ASSERT_NE(list, nullptr);
            ASSERT_NE(list->getLayout(), nullptr) << "its picture and layout are there";
            EXPECT_TRUE(screen->isPausedByKeyList());
            seconds(1.0);
            // Comparing pointers shows that it is the same list, not one closed and opened again.
            ASSERT_EQ(keyList(*screen), list) << "it stays until closed";

            press(closer);
            // The pause must be lifted by the key itself, while the list node is looked for only
            // after a frame.
            EXPECT_FALSE(screen->isPausedByKeyList());
            frames(1);
            EXPECT_EQ(keyList(*screen), nullptr);
            EXPECT_TRUE(childrenOf<BrovikPauseLayer>(*screen).empty())
                << "the closing key is not the game's too";
            EXPECT_FALSE(screen->keyboardCell()) << "nor does it pick a piece";
        }
    }
}

TEST_F(KeyList, OnlyOnTheDesktopAndNotOverAnotherOverlayNorDuringADrag) {
    {
        // Lasts to the closing brace; after it the fixture's desktop mode applies again for the
        // rest of the test.
        const ScopedDesktopGame phone(false);
        BrovikGameLayer* screen = show(BrovikGameLayer::create());
        seconds(0.5);
        press(eng::KeyCode::F1);
        frames(1);
        EXPECT_EQ(keyList(*screen), nullptr) << "not on a phone";
    }
    BrovikGameLayer* screen = openDesktopGame();
    input().injectTouchBegan(kFinger, screen->getSlotCentre(1), eng::Touch::Source::Mouse);
    frames(6);
    press(eng::KeyCode::F1);
    frames(1);
    EXPECT_EQ(keyList(*screen), nullptr) << "not in the middle of a drag";
    // The drag has to be over before Escape, so that the last case meets the pause overlay and
    // nothing else.
    input().injectTouchCancelled(kFinger, screen->getSlotCentre(1));
    frames(30);

    press(eng::KeyCode::Escape); // the pause overlay
    frames(30);
    ASSERT_EQ(childrenOf<BrovikPauseLayer>(*screen).size(), 1u);
    press(eng::KeyCode::F1);
    frames(1);
    EXPECT_EQ(keyList(*screen), nullptr) << "the pause overlay has the keys";
}

TEST_F(KeyList, APieceTheKeyboardHoldsWaitsUnderTheListAndMovesAgainAfter) {
    BrovikGameLayer* screen = openDesktopGame();
    press(eng::KeyCode::Num2);
    // Has a value only while the keyboard holds a piece, so it serves both as proof of the pick-up
    // and as the position to compare with later.
    const auto held = screen->keyboardCell();
    ASSERT_TRUE(held);
    press(eng::KeyCode::F1);
    frames(1);
    press(eng::KeyCode::Up);
    press(eng::KeyCode::Num1);
    EXPECT_EQ(screen->keyboardCell(), held) << "the game takes no keys under the list";
    press(eng::KeyCode::F1);
    frames(1);
    press(eng::KeyCode::Up);
    ASSERT_TRUE(screen->keyboardCell());
    // Row 0 is the top of the board, so Up lowers the row by one: a piece held at row 4 moves to
    // row 3. A keystroke kept back under the list and delivered late would make it two.
    EXPECT_EQ(screen->keyboardCell()->row, held->row - 1);
}

TEST_F(KeyList, AClickBesideThePanelClosesItAndOneOnItDoesNot) {
    BrovikGameLayer* screen = openDesktopGame();
    press(eng::KeyCode::F1);
    seconds(0.5); // popped in
    KeyListLayer* list = keyList(*screen);
    ASSERT_NE(list, nullptr);
    const eng::Widget* panel = list->getLayout();
    ASSERT_NE(panel, nullptr);
    // A point in the panel's own space, half way across and six tenths up: (200, 300) on a panel
    // of 400 x 500.
    const eng::Vec2 centre = panel->convertToWorldSpace(
        eng::Vec2(panel->getContentSize().width * 0.5f, panel->getContentSize().height * 0.6f));
    input().injectTouchBegan(kFinger, centre, eng::Touch::Source::Mouse);
    input().injectTouchEnded(kFinger, centre);
    frames(1);
    EXPECT_EQ(keyList(*screen), list);
    // A negative x lies left of the panel's edge, so this point is 20 units outside it.
    const eng::Vec2 beside = panel->convertToWorldSpace(eng::Vec2(-20.0f, 10.0f));
    input().injectTouchBegan(kFinger, beside, eng::Touch::Source::Mouse);
    input().injectTouchEnded(kFinger, beside);
    frames(1);
    EXPECT_EQ(keyList(*screen), nullptr);
    EXPECT_EQ(screen->getCurPendingNode(), nullptr) << "the click went no further";
}

// A game that is lost waits for its game over; with the list open the wait stands still.
TEST_F(KeyList, TheGameIsPausedWhileTheListIsOpen) {
    // One hole in every row and column, none next to another, and one more at (0, 7): after
    // the single block fills it, only single blocks could fit.
    saveClassicGame({".######.", "##.#####", "####.###", "######.#", "#.######", "###.####",
                     "#####.##", "#######."},
                    300, {{{0, 0}, {8, 0}, {8, 0}}});
    BrovikGameLayer* screen = openDesktopGame();
    // Filling (0, 7) completes no line: (0, 0) keeps row 0 open and (7, 7) keeps column 7 open.
    // Nothing is cleared, and the free cells left are all single holes.
    drop(*screen, 0, 0, 7);
    // Group 0 is the single block. If the new piece is one, it fits a hole and the game is not
    // lost, so the rest would have nothing to test.
    if (screen->getPendingNodes()[2]->shape->tileGroup == 0) {
        GTEST_SKIP() << "the seeded deal gave a single block, which still fits";
    }
    press(eng::KeyCode::F1);
    // Far longer than the 0.4 s wait, so a timer still running would have ended the game and
    // failed the next check.
    seconds(5.0);
    EXPECT_FALSE(screen->getIsGameOver()) << "the game-over test at 0.4 s waits";
    EXPECT_TRUE(BrovikGameManage::validMatrixData());
    press(eng::KeyCode::Escape);
    frames(1);
    // The wait resumes on closing, and 0.5 s covers all of its 0.4 s, however little had passed
    // before F1.
    seconds(0.5);
    EXPECT_TRUE(screen->getIsGameOver()) << "and comes once the list is closed";
    seconds(3.0);
    // The saved game outlasts the moment of losing and is gone once the game over has run.
    EXPECT_FALSE(BrovikGameManage::validMatrixData());
}
