/*
 * Checks the director's timed scene change by counted frames: what is drawn, which scenes are
 * running, who gets touches and when the outgoing scene is released. Each test asks for the change
 * with replaceScene, which only queues it, then steps time with advanceFrames at 1/60 s a frame;
 * the first frame makes the swap and already counts towards the fade. The fixture starts with an
 * opaque red scene and makeIncoming supplies a blue one, so the colour of a draw tells which scene
 * it came from.
 */
#include "engine/director/Director.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

using test::DeathWatchNode;
using test::RecordingSink;

class CrossFadeTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene->addChild(LayerColor::create({255, 0, 0, 255}));
    }

    // A scene filled with blue that claims every touch, counting them.
    RefPtr<Scene> makeIncoming() {
        auto incoming = Scene::create();
        incoming->addChild(LayerColor::create({0, 0, 255, 255}));
        auto listener = TouchListener::create();
        listener->onTouchBegan = [this](const Touch&) {
            ++touchesOnIncoming;
            return true;
        };
        incoming->addEventListener(listener);
        return incoming;
    }

    int touchesOnIncoming = 0;
};

TEST_F(CrossFadeTest, BothScenesDrawWhileTheNewOneFadesIn) {
    director().replaceScene(makeIncoming(), 0.36f);
    advanceFrames(11); // about half way

    RecordingSink sink;
    director().drawScene(sink);
    ASSERT_EQ(sink.draws.size(), 2u);
    EXPECT_EQ(sink.draws[0].vertices[0].color, Color4B(255, 0, 0, 255)); // old, underneath
    const Color4B incoming = sink.draws[1].vertices[0].color;
    EXPECT_EQ(incoming.b, 255);
    // 0.36 s is 21.6 frames, so after 11 of them the alpha should be 255 * 11 / 21.6, about 129.9;
    // the margin of 1 absorbs rounding to a whole number.
    EXPECT_NEAR(incoming.a, 255.0 * 11 / 21.6, 1.0); // rising with time
    EXPECT_TRUE(director().isInTransition());
}

TEST_F(CrossFadeTest, NewSceneEntersAtTheStartAndOldLeavesAtTheEnd) {
    bool oldDestroyed = false;
    scene->addChild(makeRef<DeathWatchNode>(oldDestroyed));
    Scene* old = scene.get();
    // Without this release the fixture's own reference would keep the old scene alive, and
    // oldDestroyed could not turn true when the fade ends.
    scene.reset(); // the director is its only owner now
    auto incoming = makeIncoming();
    // The raw pointer is taken before the move below gives the reference away. It does not own the
    // scene, and neither does old, which must not be followed once the fade is over.
    Scene* fresh = incoming.get();
    director().replaceScene(std::move(incoming), 0.36f);
    EXPECT_FALSE(fresh->isRunning());

    advanceFrames(1);
    EXPECT_TRUE(fresh->isRunning());
    EXPECT_TRUE(old->isRunning());
    EXPECT_EQ(director().getRunningScene(), fresh);
    EXPECT_EQ(director().getOutgoingScene(), old);

    // 0.36 s = 21.6 frames: over on frame 22.
    advanceFrames(20);
    EXPECT_TRUE(director().isInTransition());
    advanceFrames(1);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_TRUE(oldDestroyed);
    EXPECT_EQ(director().getOutgoingScene(), nullptr);
    EXPECT_EQ(director().getFadeOpacity(), 255);

    RecordingSink sink;
    director().drawScene(sink);
    ASSERT_EQ(sink.draws.size(), 1u);
    EXPECT_EQ(sink.draws[0].vertices[0].color, Color4B(0, 0, 255, 255));
}

TEST_F(CrossFadeTest, InputIsIgnoredWhileItRuns) {
    director().replaceScene(makeIncoming(), 0.36f);
    advanceFrames(1);
    EXPECT_FALSE(dispatcher().injectTouchBegan(0, {360, 640}));
    // With the frame above this makes 22, the first whole number past 21.6, so the same touch now
    // gets through and is counted once.
    advanceFrames(21);
    EXPECT_EQ(touchesOnIncoming, 0);
    EXPECT_TRUE(dispatcher().injectTouchBegan(0, {360, 640}));
    EXPECT_EQ(touchesOnIncoming, 1);
}

TEST_F(CrossFadeTest, ATouchHeldOnTheOldSceneIsCancelled) {
    int cancelled = 0;
    int ended = 0;
    auto listener = TouchListener::create();
    listener->onTouchBegan = [](const Touch&) { return true; };
    listener->onTouchEnded = [&](const Touch&) { ++ended; };
    listener->onTouchCancelled = [&](const Touch&) { ++cancelled; };
    scene->addEventListener(listener);
    ASSERT_TRUE(dispatcher().injectTouchBegan(3, {10, 10}));

    director().replaceScene(makeIncoming(), 0.36f);
    advanceFrames(1);
    EXPECT_EQ(cancelled, 1);
    // This release arrives while the fade blocks input, the next one after it is over (31 frames
    // against 22). Neither may reach the listener, whose touch already ended in a cancel.
    dispatcher().injectTouchEnded(3, {10, 10});
    advanceFrames(30);
    dispatcher().injectTouchEnded(3, {10, 10});
    EXPECT_EQ(ended, 0);
}

TEST_F(CrossFadeTest, AnotherChangeCutsTheFadeShort) {
    director().replaceScene(makeIncoming(), 0.36f);
    advanceFrames(5);
    auto third = Scene::create();
    // Only 5 of 21.6 frames are done here. The instant change must end the fade and lift the input
    // block with it, or the third scene would stay deaf to touches.
    director().replaceScene(third);
    advanceFrames(1);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(director().getRunningScene(), third.get());
    EXPECT_FALSE(dispatcher().isInputBlocked());
}

} // namespace
} // namespace eng

namespace eng {
namespace {

// Notes when it hears that its scene gives way, and whether it was still running then.
class LeaveWatchNode : public Node {
public:
    void onExitTransitionDidStart() override {
        ++heard;
        runningWhenHeard = isRunning();
        Node::onExitTransitionDidStart();
    }
    int heard = 0;
    bool runningWhenHeard = false;
};

TEST_F(CrossFadeTest, TheOldSceneHearsAtTheStartOfTheFadeThatItGivesWay) {
    for (const float fade : {0.36f, 0.0f}) {
        SCOPED_TRACE(fade);
        auto outer = makeRef<Node>();
        auto watch = makeRef<LeaveWatchNode>();
        outer->addChild(watch); // a grandchild of the scene hears it too
        scene->addChild(outer);
        director().replaceScene(makeIncoming(), fade);
        EXPECT_EQ(watch->heard, 0) << "the change waits for the next frame";
        advanceFrames(1);
        EXPECT_EQ(watch->heard, 1);
        EXPECT_TRUE(watch->runningWhenHeard) << "before it leaves the stage";
        EXPECT_EQ(watch->isRunning(), fade > 0.0f) << "a fade lets it run on";
        advanceFrames(30);
        EXPECT_EQ(watch->heard, 1);
        EXPECT_FALSE(watch->isRunning());
        // The watched scene has left the stage, so the next round gets a fresh one, put on by an
        // instant change.
        scene = Scene::create();
        director().replaceScene(scene);
        advanceFrames(1);
    }
}

} // namespace
} // namespace eng
