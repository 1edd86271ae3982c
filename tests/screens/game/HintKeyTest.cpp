/*
 * Releasing H on a game screen paints the suggested drop on free cells for one second and must
 * change neither score nor board. The main test asks hintFor for the same suggestion, compares its
 * cell mask with the cell sprites while the preview lasts and after it ends, then plays the move
 * for real. The remaining tests cover the cases in which H must paint nothing. The key answers
 * only after enableHintKey(true), a static switch that outlives a screen, so the teardown turns it
 * off.
 */
#include "GameScreenDriver.h"
#include "rules/bot/Hint.h"
#include "screens/game/BrovikBombGameLayer.h"
#include "screens/game/BrovikGameLayer.h"

#include "engine/scene/Sprite.h"

class HintKey : public GameScreenDriver {
protected:
    void TearDown() override {
        GameScreen::enableHintKey(false);
        GameScreenDriver::TearDown();
    }

    // The cells the hint covers show the piece's colour at the preview's opacity; every other
    // empty cell shows nothing; the game's own board has no mark.
    void expectHintShown(GameScreen& screen, const rules::bot::Hint& hint) {
        for (int i = 0; i < 64; ++i) {
            SCOPED_TRACE("cell " + std::to_string(i));
            const BrovikGameElement* cell = screen.getElement(i / 8, i % 8);
            EXPECT_FALSE(screen.getGame()->board().cell(i).isTips);
            if (cell->isFilled) {
                continue;
            }
            // Bit i of the mask stands for row i / 8, column i % 8: bit 10 is row 1, column 2.
            if ((hint.cells >> i) & 1) {
                EXPECT_EQ(cell->myColor, rules::BoardCell::pictureNumber(hint.color));
                ASSERT_NE(cell->colorImage, nullptr);
                EXPECT_EQ(cell->colorImage->getOpacity(), 160);
            } else {
                EXPECT_EQ(cell->myColor, rules::BoardCell::kEmptyColor);
            }
        }
    }
};

TEST_F(HintKey, ShowsTheBotsDropForOneSecondAndLeavesTheGameAsItWas) {
    GameScreen::enableHintKey(true);
    for (const bool bomb : {false, true}) {
        SCOPED_TRACE(bomb ? "bomb game" : "classic game");
        GameScreen* screen = bomb ? static_cast<GameScreen*>(show(BrovikBombGameLayer::create()))
                                  : static_cast<GameScreen*>(show(BrovikGameLayer::create()));
        seconds(0.5);
        drop(*screen, 0, 7, 0); // something on the board first
        seconds(1.0);
        const auto hint = rules::bot::hintFor(*screen->getGame());
        ASSERT_TRUE(hint);
        // The mask must hold as many cells as the suggested piece has blocks, so it shows the
        // landing place and nothing else.
        EXPECT_EQ(
            rules::fast::cellCount(hint->cells),
            screen->getGame()->pieces()[static_cast<std::size_t>(hint->move.slot)].blockCount);
        const int score = screen->getScore();

        input().injectKeyReleased(eng::KeyCode::H);
        expectHintShown(*screen, *hint);
        // Checked at 0.9 s and again at 1.05 s, which brackets the one second from both sides.
        seconds(0.9);
        expectHintShown(*screen, *hint);
        seconds(0.15);
        expectCellsShowTheGame(*screen);
        for (int i = 0; i < 64; ++i) {
            // expectCellsShowTheGame compares colours on filled cells only, so a preview left
            // behind on a free cell needs this check of its own.
            if (!screen->getElement(i / 8, i % 8)->isFilled) {
                EXPECT_EQ(screen->getElement(i / 8, i % 8)->myColor, -1) << i;
            }
        }
        EXPECT_EQ(screen->getScore(), score);

        // The hinted drop is one the game takes.
        const std::size_t before = screen->getGame()->pieces().size();
        drop(*screen, hint->move.slot, hint->move.row, hint->move.col);
        EXPECT_GT(screen->getScore(), score);
        EXPECT_EQ(screen->getGame()->pieces().size(), before);
    }
}

TEST_F(HintKey, NothingForAnotherKeyAPickedUpPieceOrUnderThePause) {
    GameScreen::enableHintKey(true);
    GameScreen* screen = show(BrovikGameLayer::create());
    seconds(0.5);
    // Usable only while the board is empty, as in this new game: a filled cell would have a colour
    // too.
    auto expectNoHint = [&] {
        for (int i = 0; i < 64; ++i) {
            EXPECT_EQ(screen->getElement(i / 8, i % 8)->myColor, -1) << i;
        }
    };
    input().injectKeyReleased(eng::KeyCode::G);
    expectNoHint();
    pickUp(*screen, 1);
    input().injectKeyReleased(eng::KeyCode::H);
    expectNoHint();
    // Ends the hold, so that the last case depends on the pause alone.
    input().injectTouchCancelled(kFinger, screen->getSlotCentre(1));
    seconds(0.5);
    screen->enterBtnPrev(nullptr, eng::TouchEventType::Ended);
    seconds(0.5);
    input().injectKeyReleased(eng::KeyCode::H);
    expectNoHint();
}

// Nothing here sets the switch; an earlier test that turned it on has reset it in its teardown.
TEST_F(HintKey, OffUnlessTheDesktopTurnsItOn) {
    GameScreen* screen = show(BrovikGameLayer::create());
    seconds(0.5);
    input().injectKeyReleased(eng::KeyCode::H);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(screen->getElement(i / 8, i % 8)->myColor, -1) << i;
    }
}
