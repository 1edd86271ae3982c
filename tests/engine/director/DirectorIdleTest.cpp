/*
 * Checks when the director reports that nothing is left to do, with actions, timed callbacks,
 * per-frame updates and scene changes. A test starts some work, steps whole frames and asks
 * isIdle() between them, so the answer is tied to the frame that finishes the work.
 */
#include "engine/actions/MoveBy.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// Director::isIdle: whether a frame could change anything without input.
class DirectorIdleTest : public test::EngineTest {
protected:
    // The returned reference keeps the node alive after removeFromParent, so a test can take it
    // off the stage and put it back.
    RefPtr<Node> addNode() {
        auto node = Node::create();
        scene->addChild(node);
        return node;
    }
};

TEST_F(DirectorIdleTest, AStillSceneIsIdle) {
    addNode();
    EXPECT_TRUE(director().isIdle());
    advanceFrames(1);
    EXPECT_TRUE(director().isIdle());
}

TEST_F(DirectorIdleTest, BusyUntilTheFrameThatUsesUpTheWork) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture; the owner case therefore
        // fetches the director through getInstance.
        void (*start)(Node&);
        int framesOfWork; // frames after which nothing is left
    };
    const Case cases[] = {
        {"action", [](Node& n) { n.runAction(MoveBy::create(3.0f / 60.0f, Vec2(30, 0))); }, 3},
        {"node callback", [](Node& n) { n.scheduleOnce([](float) {}, 2.0f / 60.0f, "k"); }, 2},
        {"owner callback",
         [](Node& n) {
             Director::getInstance().getScheduler().scheduleOnce([](float) {}, 2.0f / 60.0f, "k",
                                                                 &n);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = addNode();
        c.start(*node);
        // For the action's 3 frames this asks before frames 1 and 2. The check after the loop asks
        // before frame 3, which must be the one that turns the director idle.
        for (int frame = 1; frame < c.framesOfWork; ++frame) {
            EXPECT_FALSE(director().isIdle()) << "before frame " << frame;
            advanceFrames(1);
        }
        EXPECT_FALSE(director().isIdle());
        advanceFrames(1);
        EXPECT_TRUE(director().isIdle());
        node->removeFromParent();
    }
}

TEST_F(DirectorIdleTest, AnUpdateKeepsItBusyUntilUnscheduled) {
    auto node = addNode();
    node->scheduleUpdate();
    advanceFrames(5);
    EXPECT_FALSE(director().isIdle());
    node->unscheduleUpdate();
    advanceFrames(1);
    EXPECT_TRUE(director().isIdle());
}

TEST_F(DirectorIdleTest, WorkOffTheStageDoesNotCount) {
    auto node = addNode();
    node->runAction(MoveBy::create(1.0f, Vec2(30, 0)));
    EXPECT_FALSE(director().isIdle());
    node->removeFromParent(); // frozen, not ticking
    EXPECT_TRUE(director().isIdle());
    scene->addChild(node);
    EXPECT_FALSE(director().isIdle());
}

TEST_F(DirectorIdleTest, SceneChangesAreBusyUntilTheFadeEnds) {
    director().replaceScene(Scene::create());
    EXPECT_FALSE(director().isIdle()) << "pending";
    advanceFrames(1);
    EXPECT_TRUE(director().isIdle());

    director().replaceScene(Scene::create(), 3.0f / 60.0f);
    EXPECT_FALSE(director().isIdle()) << "pending fade";
    // The frame that swaps the scenes is already the first of the fade's three, so two frames
    // leave one to go.
    advanceFrames(2);
    EXPECT_FALSE(director().isIdle()) << "fading";
    advanceFrames(1);
    EXPECT_TRUE(director().isIdle());
}

} // namespace
} // namespace eng
