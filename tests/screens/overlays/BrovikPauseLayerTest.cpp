/*
 * Opens the pause overlay over a running game and checks its three ways out: resume, restart after
 * a short wait, and home. pausedGame() starts a screen of the given mode, taps its pause button
 * and leaves the overlay in `pause`, which pauseButton() then reads, so it has to run first.
 * Whether a game went on or was dealt anew is judged by comparing the screen's pending pieces
 * before and after.
 */
#include "screens/overlays/BrovikPauseLayer.h"

#include "screens/MenuFlowFixture.h"
#include "screens/sprites/BrovikPendingNode.h"

#include <algorithm>
#include <vector>

class PauseOverlay : public MenuFlowFixture {
protected:
    // A running game of the mode, with its pause overlay open from the pause button.
    template <class Screen>
    Screen* pausedGame(bool bombMode) {
        BrovikGameManage::bBombLayer = bombMode;
        Screen* screen = show(Screen::create());
        // Lets the opening pieces land first; the last test shows them at home after 0.45 seconds.
        seconds(0.5);
        tap(button(screen, "btnprev"));
        pause = firstChild<BrovikPauseLayer>(*screen);
        // Drops the sounds of dealing and of the pause button, so the tests see only what their
        // own taps play.
        audio().clearCalls();
        return screen;
    }

    eng::Button* pauseButton(const char* name) { return button(pause->getLayout(), name); }

    BrovikPauseLayer* pause = nullptr;
};

TEST_F(PauseOverlay, ThePauseButtonOpensItOverTheScreen) {
    BrovikGameLayer* screen = show(BrovikGameLayer::create());
    audio().clearCalls();
    tap(button(screen, "btnprev"));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button.mp3"});
    ASSERT_EQ(countChildren<BrovikPauseLayer>(*screen), 1);
    EXPECT_EQ(firstChild<BrovikPauseLayer>(*screen)->getLocalZOrder(), GameScreen::kOverlayZ);
    // The results overlay reacts to the back keys; this one leaves the keyboard alone.
    EXPECT_FALSE(firstChild<BrovikPauseLayer>(*screen)->isKeyboardEnabled()) << "no keys";
}

TEST_F(PauseOverlay, ResumeRemovesItAndTheGameGoesOn) {
    BrovikGameLayer* screen = pausedGame<BrovikGameLayer>(false);
    const std::vector<BrovikPendingNode*> pieces = screen->getPendingNodes();
    tap(pauseButton("btnplay"));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button.mp3"});
    EXPECT_EQ(countChildren<BrovikPauseLayer>(*screen), 0);
    EXPECT_EQ(screen->getPendingNodes(), pieces) << "same game";
    // Picking up the first piece shows that touches reach the game again, not merely that the
    // overlay is gone.
    input().injectTouchBegan(kFinger, screen->getSlotCentre(0));
    EXPECT_EQ(screen->getCurPendingNode(), pieces[0]);
}

TEST_F(PauseOverlay, RestartWaitsAQuarterSecondThenStartsANewGameOfTheMode) {
    struct Case {
        const char* mode;
        bool bomb;
    };
    for (const Case c : {Case{"classic", false}, Case{"bomb", true}}) {
        SCOPED_TRACE(c.mode);
        useFrame(1080, 1920);
        // As siblings the two layer types need the cast to their common base for the conditional
        // to compile.
        GameScreen* screen = c.bomb
                                 ? static_cast<GameScreen*>(pausedGame<BrovikBombGameLayer>(true))
                                 : pausedGame<BrovikGameLayer>(false);
        const std::vector<BrovikPendingNode*> pieces = screen->getPendingNodes();
        // Held, so that new pieces cannot take the old ones' addresses.
        const std::vector<eng::RefPtr<BrovikPendingNode>> keep(pieces.begin(), pieces.end());
        tap(pauseButton("btnreplay"));
        // At once only the click (the ad before it does nothing without the Java side).
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button.mp3"});
        // The checks at 0.2 and 0.3 seconds bracket the quarter-second wait: the old pieces are
        // still there at the first, gone at the second.
        seconds(0.2);
        EXPECT_EQ(countChildren<BrovikPauseLayer>(*screen), 1) << "still waiting";
        EXPECT_EQ(screen->getPendingNodes(), pieces);

        seconds(0.1);
        EXPECT_EQ(countChildren<BrovikPauseLayer>(*screen), 0);
        EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"button.mp3", "tilewind.mp3"}));
        ASSERT_EQ(screen->getPendingNodes().size(), 3u);
        for (BrovikPendingNode* piece : screen->getPendingNodes()) {
            EXPECT_EQ(std::count(pieces.begin(), pieces.end(), piece), 0) << "freshly dealt";
        }
    }
}

TEST_F(PauseOverlay, RestartLeavesAScreenOfTheOtherModeAlone) {
    BrovikGameLayer* screen = pausedGame<BrovikGameLayer>(false);
    // Changed only after the overlay has opened, so the flag and the type of the screen disagree
    // when the restart is carried out. The overlay still closes, but the pieces stay and no
    // dealing sound is played.
    BrovikGameManage::bBombLayer = true; // the running mode says bomb, the screen is classic
    const std::vector<BrovikPendingNode*> pieces = screen->getPendingNodes();
    tap(pauseButton("btnreplay"));
    // Past the quarter-second wait, so unchanged pieces mean the restart was skipped and not that
    // it is still to come.
    seconds(0.3);
    EXPECT_EQ(countChildren<BrovikPauseLayer>(*screen), 0);
    EXPECT_EQ(screen->getPendingNodes(), pieces);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button.mp3"});
}

TEST_F(PauseOverlay, HomeCrossFadesToANewMenu) {
    pausedGame<BrovikGameLayer>(false);
    tap(pauseButton("btnhome"));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button.mp3"});
    frames(1);
    EXPECT_TRUE(director().isInTransition());
    fadeThrough();
    EXPECT_NE(menuOnStage(), nullptr);
    EXPECT_EQ(onStage<BrovikGameLayer>(), nullptr);
}

TEST_F(PauseOverlay, TheGameBelowKeepsRunning) {
    BrovikGameManage::bBombLayer = false;
    BrovikGameLayer* screen = show(BrovikGameLayer::create());
    // Opened at once, while the opening pieces are still flying in.
    navigation::openPauseOverlay(*screen);
    // The pieces can reach home in this time only if their flight goes on under the overlay; a
    // paused screen would leave them short of it.
    seconds(0.45);
    for (BrovikPendingNode* piece : screen->getPendingNodes()) {
        EXPECT_EQ(piece->getPosition(), piece->homePos);
    }
}
