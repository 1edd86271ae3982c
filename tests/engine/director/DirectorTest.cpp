/*
 * Checks the director's main loop and scene changes: when a scene enters, leaves and is destroyed,
 * how stopping freezes time, and how the interval and the view are kept. Where the order of events
 * matters the scenes are WatchedScene objects writing to the fixture's log, which is compared as a
 * whole. replaceScene stores a request that the start of the next mainLoop carries out, whereas
 * runWithScene brings the first scene on at once. The director is a shared instance, so it is
 * reset before and after each test.
 */
#include "engine/director/Director.h"

#include "engine/actions/MoveBy.h"
#include "engine/director/ManualClock.h"
#include "engine/director/View.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

// A scene that reports its stage changes and its end.
class WatchedScene : public Scene {
public:
    WatchedScene(std::string name, std::vector<std::string>& log) : log_(log) {
        setName(std::move(name));
    }
    ~WatchedScene() override { log_.push_back(getName() + " destroyed"); }
    void onEnter() override {
        Scene::onEnter();
        // Logged after the base class has entered, while onExit logs before the base class leaves,
        // so both entries fall between the two base calls.
        log_.push_back(getName() + " enter");
    }
    void onExit() override {
        log_.push_back(getName() + " exit");
        Scene::onExit();
    }

private:
    // Refers to the fixture's vector, which has to outlive the scene; the reset in TearDown lets
    // go of the director's scenes while the vector still exists.
    std::vector<std::string>& log_;
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { Director::resetInstance(); }
    void TearDown() override { Director::resetInstance(); }
    static Director& director() { return Director::getInstance(); }
    std::vector<std::string> log;
};

TEST_F(DirectorTest, FirstSceneEntersAtOnce) {
    director().runWithScene(makeRef<WatchedScene>("menu", log));
    EXPECT_EQ(log, (std::vector<std::string>{"menu enter"}));
    EXPECT_EQ(director().getRunningScene()->getName(), "menu");
    EXPECT_TRUE(director().getRunningScene()->isRunning());
}

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheStartOfTheNextFrame) {
    director().runWithScene(makeRef<WatchedScene>("menu", log));
    director().replaceScene(makeRef<WatchedScene>("game", log));
    EXPECT_EQ(director().getRunningScene()->getName(), "menu");
    EXPECT_TRUE(director().hasPendingScene());
    director().mainLoop(1.0f / 60.0f);
    // The old scene outlives the new one's entry: it leaves, the new one enters, and only then is
    // the old one's last reference dropped.
    EXPECT_EQ(
        log, (std::vector<std::string>{"menu enter", "menu exit", "game enter", "menu destroyed"}));
    EXPECT_EQ(director().getRunningScene()->getName(), "game");
    EXPECT_FALSE(director().hasPendingScene());
}

TEST_F(DirectorTest, ASceneChangeAskedForInsideAFrameWaitsForTheNext) {
    director().runWithScene(makeRef<WatchedScene>("menu", log));
    auto trigger = Node::create();
    // A delay of 0 fires within the first mainLoop, after the point where that frame takes up
    // scene changes, so the request waits for the second.
    trigger->scheduleOnce(
        [this](float) { director().replaceScene(makeRef<WatchedScene>("game", log)); }, 0.0f,
        "switch");
    director().getRunningScene()->addChild(trigger);
    director().mainLoop(1.0f / 60.0f);
    EXPECT_EQ(director().getRunningScene()->getName(), "menu");
    director().mainLoop(1.0f / 60.0f);
    EXPECT_EQ(director().getRunningScene()->getName(), "game");
}

TEST_F(DirectorTest, LatestSceneRequestWins) {
    director().runWithScene(makeRef<WatchedScene>("menu", log));
    director().replaceScene(makeRef<WatchedScene>("a", log));
    director().replaceScene(makeRef<WatchedScene>("b", log));
    director().mainLoop(1.0f / 60.0f);
    EXPECT_EQ(director().getRunningScene()->getName(), "b");
    // The overtaken request dies without having entered: the director held the only reference to
    // a, and drops it before menu leaves.
    EXPECT_EQ(log, (std::vector<std::string>{"menu enter", "a destroyed", "menu exit", "b enter",
                                             "menu destroyed"}));
}

TEST_F(DirectorTest, StoppedAnimationFreezesTheLoop) {
    auto scene = Scene::create();
    director().runWithScene(scene);
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    ManualClock clock(director());
    clock.advanceFrames(10);
    director().stopAnimation();
    EXPECT_FALSE(director().isAnimating());
    clock.advanceFrames(10);
    EXPECT_EQ(director().getTotalFrames(), 10u);
    // 60 units in one second is one unit a frame: 10 after ten frames, still 10 after ten stopped
    // ones, and 20 once ten more have run.
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    director().startAnimation();
    clock.advanceFrames(10);
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3f);
    EXPECT_NEAR(director().getTotalTime(), 20.0 / 60.0, 1e-6);
}

TEST_F(DirectorTest, EndAndAnimationInterval) {
    EXPECT_FALSE(director().hasEnded());
    director().end();
    EXPECT_TRUE(director().hasEnded());
    director().setAnimationInterval(1.0 / 30.0);
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 30.0);
    director().setAnimationInterval(0.0); // refused
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 30.0);
}

TEST_F(DirectorTest, ViewGivesTheVisibleArea) {
    EXPECT_EQ(director().getVisibleSize(), Size());
    director().setView(std::make_unique<View>(Size(1080, 2160)));
    director().getView()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FitWidth);
    // Fitted by width the scale is 1080 / 720 = 1.5, so 2160 pixels show 1440 units. A scene made
    // afterwards takes the visible size as its own.
    EXPECT_NEAR(director().getVisibleSize().height, 1440.0f, 1e-3f);
    EXPECT_EQ(Scene::create()->getContentSize(), director().getVisibleSize());
}

TEST_F(DirectorTest, ResetLetsTheRunningSceneLeaveTheStage) {
    director().runWithScene(makeRef<WatchedScene>("menu", log));
    Director::resetInstance();
    EXPECT_EQ(log, (std::vector<std::string>{"menu enter", "menu exit", "menu destroyed"}));
}

} // namespace
} // namespace eng
