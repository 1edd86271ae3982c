// One game, one owner: what a game schedules dies with it (restart, home, the screen going),
// a lost game counts however it is left, and a game ends once.
#include "GameScreenDriver.h"
#include "rules/CyclingDraw.h"
#include "screens/game/BrovikBombGameLayer.h"
#include "screens/game/BrovikGameLayer.h"
#include "screens/menu/BrovikMainMenuLayer.h"
#include "screens/overlays/BrovikOverLayer.h"
#include "screens/overlays/BrovikPauseLayer.h"

#include "engine/ui/Button.h"
#include "engine/ui/WidgetLookup.h"

#include <algorithm>
#include <memory>

namespace {

// No two free cells side by side and no full line: single blocks fit without clearing,
// a 2 x 2 square fits nowhere.
const std::vector<std::string> kChequer = {"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#",
                                           "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#"};
// Full but for one cell, with a 2 x 2 and two 3 x 3 squares waiting: lost on resume.
const std::vector<std::string> kStuck = {".#######", "########", "########", "########",
                                         "########", "########", "########", "########"};

class GameLifetime : public GameScreenDriver {
protected:
    void TearDown() override {
        GameScreenDriver::TearDown();
        squares_.reset();
    }

    // From now on every piece dealt is a 2 x 2 square.
    void dealOnlySquares() {
        squares_ = std::make_unique<PendingTileManager>(squareDeals());
        squares_->build();
        gEnv->tileManager = squares_.get();
    }

    int played(const std::string& effect) {
        const auto names = effectsPlayed();
        return static_cast<int>(std::count(names.begin(), names.end(), effect));
    }

    void tapAt(eng::Vec2 point) {
        input().injectTouchBegan(kFinger, point);
        input().injectTouchEnded(kFinger, point);
    }

    void tapButton(eng::Node* root, const char* name) {
        auto* button = eng::seekWidgetByName<eng::Button>(root, name);
        ASSERT_NE(button, nullptr) << name;
        const eng::Size size = button->getContentSize();
        tapAt(button->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}));
    }

    // The pause overlay's restart: 0.25 s later the game restarts under it.
    void restartFromPause(GameScreen& screen) {
        tapButton(&screen, "btnprev");
        auto pause = childrenOf<BrovikPauseLayer>(screen);
        ASSERT_EQ(pause.size(), 1u);
        frames(1);
        tapButton(pause[0], "btnreplay");
        seconds(0.3);
        ASSERT_TRUE(childrenOf<BrovikPauseLayer>(screen).empty());
    }

    // A bomb game in the record: blocks on (7, 0..3), a bomb at count 1 on each given cell,
    // single blocks waiting, score 50.
    void saveBombGame(const std::vector<int>& bombs) {
        auto& record = BrovikGameManage::playerBombMatrixData;
        record.reset();
        for (int c = 0; c < 4; ++c) {
            record.setBlockCell(7 * 8 + c, 2);
        }
        for (int cell : bombs) {
            record.setBombCell(cell, 1);
        }
        record.setScore(50);
        for (int k = 0; k < 3; ++k) {
            record.setPiece(k, 0, 0);
        }
        BrovikGameManage::saveData();
    }

    std::unique_ptr<PendingTileManager> squares_;
};

TEST_F(GameLifetime, ARestartDuringTheWaitEndsTheOldGameAndItsScoreCounts) {
    saveClassicGame(kStuck, 300, {{{6, 0}, {8, 0}, {8, 0}}});
    BrovikGameLayer* screen = show(BrovikGameLayer::create());
    ASSERT_TRUE(screen->getIsGameOver());
    seconds(0.2);
    restartFromPause(*screen); // the game over was due 1.0 s after the resume
    EXPECT_FALSE(screen->getIsGameOver());
    seconds(5.0);
    EXPECT_EQ(played("GameOver.mp3"), 0) << "the old game's timers went with it";
    EXPECT_TRUE(childrenOf<BrovikOverLayer>(*screen).empty());
    EXPECT_FALSE(screen->getIsGameOver());
    EXPECT_EQ(screen->getScore(), 0);
    EXPECT_EQ(BrovikGameManage::playerData.maxScore(), 300) << "the lost game still counts";
    EXPECT_FALSE(BrovikGameManage::validMatrixData());
}

TEST_F(GameLifetime, ARestartWhileTheBannerRunsOpensNoOverlayOverTheNewGame) {
    saveClassicGame(kStuck, 300, {{{6, 0}, {8, 0}, {8, 0}}});
    BrovikGameLayer* screen = show(BrovikGameLayer::create());
    seconds(1.5); // the game over ran at 1.0 s: banner coming down
    ASSERT_EQ(played("GameOver.mp3"), 1);
    EXPECT_EQ(BrovikGameManage::playerData.maxScore(), 300);
    restartFromPause(*screen);
    seconds(5.0);
    EXPECT_TRUE(childrenOf<BrovikOverLayer>(*screen).empty());
    EXPECT_FALSE(screen->getIsGameOver());
    for (eng::Sprite* sprite : childrenOf<eng::Sprite>(*screen)) {
        EXPECT_NE(sprite->getLocalZOrder(), GameScreen::kBannerZ) << "the old banner is gone";
    }
}

TEST_F(GameLifetime, TwoPendingTestsThatFindNoFitEndTheGameOnce) {
    dealOnlySquares();
    saveClassicGame(kChequer, 100, {{{0, 0}, {0, 0}, {6, 0}}});
    BrovikGameLayer* screen = show(BrovikGameLayer::create());
    seconds(0.5);
    drop(*screen, 0, 0, 1);
    frames(3);
    drop(*screen, 0, 0, 3); // within 0.4 s of the first: two tests pending
    ASSERT_EQ(screen->getScore(), 120);
    seconds(6.0);
    EXPECT_EQ(played("GameOver.mp3"), 1);
    EXPECT_EQ(childrenOf<BrovikOverLayer>(*screen).size(), 1u);
    int banners = 0;
    for (eng::Sprite* sprite : childrenOf<eng::Sprite>(*screen)) {
        banners += sprite->getLocalZOrder() == GameScreen::kBannerZ ? 1 : 0;
    }
    EXPECT_EQ(banners, 1);
    EXPECT_EQ(BrovikGameManage::TotalScore, 120);
}

TEST_F(GameLifetime, HomeInTheLastMomentsOfTheWaitKeepsTheSavedGameThroughTheFade) {
    saveClassicGame(kStuck, 300, {{{6, 0}, {8, 0}, {8, 0}}});
    BrovikGameLayer* screen = show(BrovikGameLayer::create());
    seconds(0.8); // the game over is due at 1.0 s, inside the 0.36 s fade
    tapButton(screen, "btnreplay");
    seconds(0.5);
    frames(2);
    ASSERT_FALSE(eng::Director::getInstance().isInTransition());
    EXPECT_EQ(played("GameOver.mp3"), 0);
    EXPECT_TRUE(BrovikGameManage::validMatrixData()) << "coming back resumes the lost game";
    EXPECT_EQ(BrovikGameManage::playerData.maxScore(), 300) << "and its score counts already";
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->getChildByTag(BrovikMainMenuLayer::kSceneTag), nullptr);
}

TEST_F(GameLifetime, TwoBombsGoingOffTogetherShakeOnceAndEndTheGameOnce) {
    saveBombGame({7 * 8 + 4, 6 * 8 + 0});
    BrovikBombGameLayer* screen = show(BrovikBombGameLayer::create());
    seconds(0.5);
    const eng::Vec2 restingPlace = screen->getPosition();
    audio().clearCalls();
    drop(*screen, 0, 0, 0);
    EXPECT_TRUE(screen->getIsGameOver());
    EXPECT_EQ(played("bomb.mp3"), 2) << "each bomb shows its own explosion";
    frames(24); // the 0.4 s shake
    EXPECT_EQ(screen->getPosition(), restingPlace);
    seconds(5.0);
    EXPECT_EQ(screen->getPosition(), restingPlace);
    EXPECT_EQ(played("GameOver.mp3"), 1);
    EXPECT_EQ(childrenOf<BrovikOverLayer>(*screen).size(), 1u);
    EXPECT_EQ(BrovikGameManage::playerData.bombMaxScore(), 60);
}

TEST_F(GameLifetime, ARestartDuringTheShakePutsTheScreenBackAndEndsNothing) {
    saveBombGame({7 * 8 + 4});
    BrovikBombGameLayer* screen = show(BrovikBombGameLayer::create());
    seconds(0.5);
    const eng::Vec2 restingPlace = screen->getPosition();
    drop(*screen, 0, 0, 0);
    frames(3);
    screen->restart();
    EXPECT_EQ(screen->getPosition(), restingPlace);
    seconds(5.0);
    EXPECT_EQ(screen->getPosition(), restingPlace);
    EXPECT_EQ(played("GameOver.mp3"), 0);
    EXPECT_FALSE(screen->getIsGameOver());
    EXPECT_EQ(BrovikGameManage::playerData.bombMaxScore(), 60) << "the exploded game counts";
}

TEST_F(GameLifetime, ATapPutsThePieceBackWithoutADropAndADragStillDrops) {
    BrovikGameLayer* screen = show(BrovikGameLayer::create());
    seconds(0.5);
    const auto before = boardPicture(*screen);
    BrovikPendingNode* piece = screen->getPendingNodes()[1];
    const eng::Vec2 finger = screen->getSlotCentre(1);
    audio().clearCalls();
    input().injectTouchBegan(kFinger, finger);
    frames(6);
    input().injectTouchMoved(kFinger, finger + eng::Vec2(4.0f, 3.0f)); // a trembling finger
    input().injectTouchEnded(kFinger, finger + eng::Vec2(4.0f, 3.0f));
    EXPECT_EQ(screen->getCurPendingNode(), nullptr);
    EXPECT_EQ(screen->getPendingNodes()[1], piece) << "still waiting in its slot";
    EXPECT_EQ(boardPicture(*screen), before);
    EXPECT_EQ(screen->getScore(), 0);
    EXPECT_TRUE(effectsPlayed().empty()) << "neither a drop nor a failed one";
    seconds(0.2);
    EXPECT_EQ(piece->getPosition(), piece->homePos);
    EXPECT_FLOAT_EQ(piece->getScale(), 0.48f);

    // A finger that went away and came back is a drag: the drop is tried where it ends.
    input().injectTouchBegan(kFinger, finger);
    input().injectTouchMoved(kFinger, finger + eng::Vec2(0.0f, 60.0f));
    input().injectTouchMoved(kFinger, finger);
    input().injectTouchEnded(kFinger, finger);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"movefail.mp3"});

    drop(*screen, 1, 3, 3);
    EXPECT_GT(screen->getScore(), 0) << "a drag onto the board drops as always";
}

} // namespace
