/*
 * Opens the results overlay over a game screen and checks the counting score, the best score, the
 * ways out and the rating prompt. gameOver() puts the mode and total into the BrovikGameManage
 * statics, then builds the screen and fills `screen` and `over`, which the other helpers read, so
 * it or the test itself must set them first. countToTheEnd() runs frames until the overlay stops
 * its update; the play count and the prompt come only with that end, so the rating tests call it
 * before they look at either.
 */
#include "screens/overlays/BrovikOverLayer.h"

#include "screens/MenuFlowFixture.h"
#include "screens/dialog/CommonSure.h"
#include "screens/sprites/BrovikPendingNode.h"
#include "services/manager/SettingsKeys.h"
#include "services/platform/DesktopGame.h"

#include "engine/ui/TextAtlas.h"

#include <algorithm>
#include <vector>

class GameOverOverlay : public MenuFlowFixture {
protected:
    // A classic (or bomb) game that has just ended with `total` points, its overlay open.
    BrovikOverLayer* gameOver(int total, bool bomb = false) {
        // Both statics are set before the overlay opens, since it takes its total and the best
        // score to show from them.
        BrovikGameManage::bBombLayer = bomb;
        BrovikGameManage::TotalScore = total;
        // The two layers are sibling types, so one branch is cast to the common base to give the
        // conditional a single type.
        screen = bomb ? static_cast<GameScreen*>(show(BrovikBombGameLayer::create()))
                      : show(BrovikGameLayer::create());
        navigation::openGameOverOverlay(*screen);
        over = firstChild<BrovikOverLayer>(*screen);
        return over;
    }

    // Frames until the count has ended (the update has stopped); how many it took.
    int countToTheEnd() {
        int n = 0;
        // The limit keeps a count that never ends from hanging the test; 449 points, the longest
        // count in the table below, needs 76 frames.
        while (over->isUpdateScheduled() && n < 10000) {
            frames(1);
            ++n;
        }
        return n;
    }

    eng::TextAtlas* label(const char* name) {
        return eng::seekWidgetByName<eng::TextAtlas>(over->getLayout(), name);
    }
    eng::Button* overButton(const char* name) { return button(over->getLayout(), name); }
    CommonSure* ratingDialog() { return firstChild<CommonSure>(*over); }
    // Reads the settings object in use, so a match says nothing about whether the value was
    // flushed; committed() is used for that.
    int stored(const char* key) { return eng::UserSettings::get().getIntegerForKey(key, 0); }

    GameScreen* screen = nullptr;
    // Points to a child of `screen` without holding it, so it must not be followed after a restart
    // has removed the overlay.
    BrovikOverLayer* over = nullptr;
};

TEST_F(GameOverOverlay, TheGameOverSequenceEndsByOpeningIt) {
    BrovikGameLayer* classic = show(BrovikGameLayer::create());
    classic->showGameOver();
    // The two waits bracket the opening: nothing after 2.4 seconds, the overlay by 2.6.
    seconds(2.4);
    EXPECT_EQ(countChildren<BrovikOverLayer>(*classic), 0);
    seconds(0.2);
    ASSERT_EQ(countChildren<BrovikOverLayer>(*classic), 1);
    EXPECT_EQ(firstChild<BrovikOverLayer>(*classic)->getLocalZOrder(), GameScreen::kOverlayZ);
}

TEST_F(GameOverOverlay, CountsUpOneStepAFrameWithTheLastStepCutToFit) {
    struct Case {
        int total;
        int step;
        int framesToReach;
    };
    // The steps fit a fixed 6 below 450 points and total / 50 rounded down from there on, so
    // larger scores still take about 50 frames. 9999 / 50 gives 199; 50 steps reach 9950 and a
    // 51st adds the last 49.
    const Case cases[] = {{0, 6, 0}, {5, 6, 1}, {449, 6, 75}, {450, 9, 50}, {9999, 199, 51}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.total);
        useFrame(1080, 1920);
        gameOver(c.total);
        ASSERT_NE(over, nullptr);
        ASSERT_NE(over->getScoreLabel(), nullptr);
        EXPECT_EQ(over->getScoreLabel()->getString(), "0");
        EXPECT_EQ(over->getStep(), c.step);
        if (c.framesToReach > 0) {
            // Stops one frame short to show that the total isn't reached early: 449 stands at 444
            // after 74 frames, and the 75th adds only 5.
            frames(c.framesToReach - 1);
            EXPECT_LT(over->getShownScore(), c.total);
            EXPECT_EQ(over->getScoreLabel()->getString(), std::to_string(over->getShownScore()));
            frames(1);
        }
        EXPECT_EQ(over->getShownScore(), c.total);
        EXPECT_EQ(over->getScoreLabel()->getString(), std::to_string(c.total));
        // Reaching the total and ending the count are separate frames; even a total of 0 needs the
        // one that ends it.
        EXPECT_EQ(countToTheEnd(), 1) << "the next frame ends the count";
        frames(5);
        EXPECT_EQ(over->getScoreLabel()->getString(), std::to_string(c.total));
    }
}

TEST_F(GameOverOverlay, TheLabelPulsesWhileCounting) {
    // 449 points count for 75 frames, the longest run in the table above, which leaves room for a
    // full pulse and the start of the next.
    gameOver(449);
    eng::TextAtlas* score = over->getScoreLabel();
    frames(1);
    EXPECT_EQ(score->getNumberOfRunningActions(), 1u);
    // A pulse grows to 1.3 in half a second and shrinks back in another; the tolerance covers the
    // frame already run.
    seconds(0.5);
    EXPECT_NEAR(score->getScale(), 1.3f, 0.02f);
    seconds(0.5);
    EXPECT_NEAR(score->getScale(), 1.0f, 0.02f);
    frames(1);
    // Still one action, so a new pulse follows the finished one and they don't pile up on the
    // label.
    EXPECT_EQ(score->getNumberOfRunningActions(), 1u) << "a new pulse while the count goes on";
}

TEST_F(GameOverOverlay, ShowsTheBestScoreOfTheModeJustPlayed) {
    for (const bool bomb : {false, true}) {
        SCOPED_TRACE(bomb ? "bomb" : "classic");
        useFrame(1080, 1920);
        // The two bests differ, so showing the wrong mode's record fails, and 20 points beat
        // neither of them.
        BrovikGameManage::playerData.setMaxScore(3021);
        BrovikGameManage::playerData.setBombMaxScore(88);
        audio().clearCalls();
        gameOver(20, bomb);
        EXPECT_EQ(label("maxScore")->getString(), bomb ? "88" : "3021");
        EXPECT_EQ(effectsPlayed().back(), "highscore.mp3");
    }
}

TEST_F(GameOverOverlay, RestartStartsANewGameAtOnceEvenDuringTheCount) {
    for (const bool bomb : {false, true}) {
        SCOPED_TRACE(bomb ? "bomb" : "classic");
        useFrame(1080, 1920);
        // 20000 points go up by 400 a frame and need 50 frames, so ten frames leave the count at
        // 4000. The total is also high enough to be counted as a play if the count ever ended.
        gameOver(20000, bomb);
        frames(10);
        const std::vector<BrovikPendingNode*> pieces = screen->getPendingNodes();
        // Held, so that new pieces cannot take the old ones' addresses.
        const std::vector<eng::RefPtr<BrovikPendingNode>> keep(pieces.begin(), pieces.end());
        audio().clearCalls();
        tap(overButton("btnreplay"));
        EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"button.mp3", "tilewind.mp3"}));
        EXPECT_EQ(countChildren<BrovikOverLayer>(*screen), 0);
        for (BrovikPendingNode* piece : screen->getPendingNodes()) {
            EXPECT_EQ(std::count(pieces.begin(), pieces.end(), piece), 0);
        }
        // Far more than the 40 frames the count had left, so an overlay still counting somewhere
        // would have stored its play by now.
        frames(120);
        EXPECT_EQ(committed(settings_keys::kPlayTimes, 0), 0) << "the count never ended";
    }
}

TEST_F(GameOverOverlay, LeaderboardButtonLeavesItOpen) {
    gameOver(100);
    audio().clearCalls();
    // On this overlay "btnplay" is the leaderboard button; on the menu and the pause overlay the
    // same name starts or resumes a game.
    tap(overButton("btnplay"));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button.mp3"});
    frames(1);
    EXPECT_EQ(over->getParent(), screen);
    EXPECT_FALSE(director().hasPendingScene());
}

TEST_F(GameOverOverlay, HomeAndTheBackKeysGoToANewMenu) {
    struct Case {
        const char* how;
        eng::KeyCode key; // None: the home button
        bool clicks;
    };
    const Case cases[] = {{"home button", eng::KeyCode::None, true},
                          {"escape", eng::KeyCode::Escape, false},
                          {"backspace", eng::KeyCode::Backspace, false},
                          {"return", eng::KeyCode::Return, false}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.how);
        useFrame(1080, 1920);
        gameOver(100);
        audio().clearCalls();
        if (c.key == eng::KeyCode::None) {
            tap(overButton("btnhome"));
        } else {
            pressKey(c.key);
        }
        // The back keys take the same way home as the button but make no click.
        EXPECT_EQ(effectsPlayed().size(), c.clicks ? 1u : 0u);
        frames(1);
        fadeThrough();
        EXPECT_NE(menuOnStage(), nullptr);
    }
}

TEST_F(GameOverOverlay, OtherKeysDoNothing) {
    gameOver(100);
    pressKey(eng::KeyCode::Space);
    pressKey(eng::KeyCode::Menu);
    frames(1);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(over->getParent(), screen);
}

TEST_F(GameOverOverlay, OnlyGamesAboveTenThousandCountTowardsTheRatingPrompt) {
    struct Case {
        int total;
        int rateBefore;
        int playTimesAfter;
        bool asks;
    };
    // The limit is exclusive: 10000 counts nothing, 10001 does. A stored rate of 1 holds back the
    // dialog but not the play count.
    const Case cases[] = {{10000, 0, 0, false}, {10001, 0, 1, true}, {10001, 1, 1, false}};
    for (const Case c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " rate " + std::to_string(c.rateBefore));
        useFrame(1080, 1920);
        // Written and flushed for each case, so neither the plays nor the answer of the case
        // before carry over.
        eng::UserSettings::get().setIntegerForKey(settings_keys::kPlayTimes, 0);
        eng::UserSettings::get().setIntegerForKey(settings_keys::kRate, c.rateBefore);
        eng::UserSettings::get().flush();
        gameOver(c.total);
        countToTheEnd();
        EXPECT_EQ(committed(settings_keys::kPlayTimes, -1), c.playTimesAfter) << "flushed";
        ASSERT_EQ(ratingDialog() != nullptr, c.asks);
        if (c.asks) {
            EXPECT_EQ(ratingDialog()->getLocalZOrder(), CommonSure::kDialogZ);
        }
        // If the end of the count were handled again on later frames, the play count would climb
        // past its value here.
        frames(60);
        EXPECT_EQ(stored(settings_keys::kPlayTimes), c.playTimesAfter) << "applied once";
    }
}

TEST_F(GameOverOverlay, BehindAndOnTheResultsTheBestIsTheBestSoFar) {
    // A classic game lost at 120 with the best at 110: the game-over sequence raises it.
    const ScopedDesktopGame desktop;
    BrovikGameManage::playerData.setMaxScore(110);
    BrovikGameManage::playerMatrixData.setScore(120);
    BrovikGameManage::playerMatrixData.setCell(0, 1);
    screen = show(BrovikGameLayer::create());
    screen->showGameOver();
    // Long enough for the overlay to open, yet early enough in its count that the old best of 110
    // is still showing.
    seconds(2.6);
    over = firstChild<BrovikOverLayer>(*screen);
    ASSERT_NE(over, nullptr);
    ASSERT_NE(screen->getMaxScoreLabel(), nullptr);
    EXPECT_EQ(screen->getMaxScoreLabel()->getString(), "120") << "the HUD behind the results";
    EXPECT_TRUE(over->showsNewBest());
    std::vector<std::string> bests;
    // The best label follows the count only once it passes the old best: in steps of 6 it reads
    // 110 while the count is at 108, then 114 and 120.
    while (over->isUpdateScheduled()) {
        bests.push_back(label("maxScore")->getString());
        EXPECT_EQ(std::stoi(bests.back()), std::max(110, over->getShownScore()));
        frames(1);
    }
    // Guards front(), which is undefined on an empty vector.
    ASSERT_FALSE(bests.empty());
    EXPECT_EQ(bests.front(), "110") << "the best before this game while the count is low";
    EXPECT_EQ(label("maxScore")->getString(), "120");
}

TEST_F(GameOverOverlay, TheDesktopNeverAsksForARatingYetCountsAsThePhoneDoes) {
    const ScopedDesktopGame desktop;
    for (const int total : {10001, 50000}) {
        SCOPED_TRACE(total);
        useFrame(1080, 1920);
        gameOver(total);
        countToTheEnd();
        frames(60);
        EXPECT_EQ(ratingDialog(), nullptr);
    }
    // Both games are above 10000, so both are counted although no dialog came up.
    EXPECT_EQ(committed(settings_keys::kPlayTimes, -1), 2);
    EXPECT_EQ(committed(settings_keys::kRate, 0), 0);
    EXPECT_TRUE(openedUrls.empty());
}

TEST_F(GameOverOverlay, ThreeRefusalsStopThePromptForGood) {
    for (int game = 1; game <= 4; ++game) {
        SCOPED_TRACE(game);
        useFrame(1080, 1920);
        gameOver(12000);
        countToTheEnd();
        EXPECT_EQ(stored(settings_keys::kPlayTimes), game) << "counted after rate is 1 too";
        if (game == 4) {
            EXPECT_EQ(ratingDialog(), nullptr);
            break;
        }
        ASSERT_NE(ratingDialog(), nullptr);
        tap(ratingDialog()->getNoButton());
        EXPECT_EQ(ratingDialog(), nullptr);
        EXPECT_EQ(committed(settings_keys::kCancelRate, 0), game);
        // The third refusal stores the same rate value that accepting does, so game 4 brings no
        // dialog while its play is still counted.
        EXPECT_EQ(committed(settings_keys::kRate, 0), game >= 3 ? 1 : 0);
    }
    EXPECT_TRUE(openedUrls.empty());
}

TEST_F(GameOverOverlay, AcceptingThePromptOpensTheStorePageAndNeverAsksAgain) {
    gameOver(15000);
    countToTheEnd();
    ASSERT_NE(ratingDialog(), nullptr);
    tap(ratingDialog()->getYesButton());
    EXPECT_EQ(committed(settings_keys::kRate, 0), 1);
    EXPECT_EQ(openedUrls.size(), 1u);
    EXPECT_EQ(ratingDialog(), nullptr);
    EXPECT_EQ(over->getParent(), screen) << "the overlay stays";

    // A second game with a fresh screen and overlay, so the missing prompt comes from the stored
    // rate and not from a flag in the old overlay.
    useFrame(1080, 1920);
    gameOver(15000);
    countToTheEnd();
    EXPECT_EQ(ratingDialog(), nullptr);
}

TEST_F(GameOverOverlay, TheBackKeyGoesHomeWhileThePromptIsOpenWithoutAnAnswer) {
    gameOver(10001);
    countToTheEnd();
    ASSERT_NE(ratingDialog(), nullptr);
    // The key reaches the overlay below the dialog. Leaving this way is no answer: both keys give
    // back the fallback of -1, while the play counted before the dialog opened stays.
    pressKey(eng::KeyCode::Escape);
    frames(1);
    fadeThrough();
    EXPECT_NE(menuOnStage(), nullptr);
    EXPECT_EQ(committed(settings_keys::kRate, -1), -1);
    EXPECT_EQ(committed(settings_keys::kCancelRate, -1), -1);
    EXPECT_EQ(stored(settings_keys::kPlayTimes), 1);
}

TEST_F(GameOverOverlay, TheLargestScoreAndBestStayInsideTheirPlatesThroughTheCount) {
    const auto box = [](const eng::Node& node) {
        const eng::Size size = node.getContentSize();
        const eng::Vec2 a = node.convertToWorldSpace({0.0f, 0.0f});
        const eng::Vec2 b = node.convertToWorldSpace({size.width, size.height});
        return std::pair{std::min(a.x, b.x), std::max(a.x, b.x)};
    };
    BrovikGameManage::playerData.setMaxScore(2147483647);
    // At total / 50 the step is 42949672. After 50 steps the count is 47 short of the largest int,
    // and one more full step would overflow, so this total also tests the cut of the last step.
    gameOver(2147483647);
    const std::pair<const char*, const char*> pairs[] = {{"curScore", "scorePlate"},
                                                         {"maxScore", "bestPlate"}};
    // Checked after each frame because the labels are widest at different moments and the score
    // pulses up to 1.3 times its size; 200 frames are ample for a count of about 50.
    for (int frame = 0; frame < 200 && over->isUpdateScheduled(); ++frame) {
        frames(1);
        for (auto [name, plateName] : pairs) {
            SCOPED_TRACE(std::string(name) + " frame " + std::to_string(frame));
            auto* plate = eng::seekWidgetByName(over->getLayout(), plateName);
            ASSERT_NE(plate, nullptr);
            const auto [left, right] = box(*label(name));
            const auto [plateLeft, plateRight] = box(*plate);
            EXPECT_GE(left, plateLeft);
            EXPECT_LE(right, plateRight);
        }
    }
    EXPECT_EQ(label("curScore")->getString(), "2147483647");
}
