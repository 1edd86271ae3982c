// The window loop's step function, driven step by step as a browser's animation frames drive
// it: a step runs a frame while something may change and asks to wait once nothing would.
#include "engine/app/WindowLoop.h"

#include "engine/app/Application.h"
#include "engine/director/Director.h"
#include "engine/director/EngineReset.h"
#include "engine/director/View.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace eng {
namespace {

// The app does no work of its own, so only the loop, the scene and events decide whether a frame
// is needed.
class StillApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class WindowLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting first clears whatever an earlier test left in the shared Director. The
        // renderer must exist before the scene runs; if it can't be made, the fatal assertion
        // skips the test body.
        reset();
        RendererOptions options;
        options.headless = true;
        options.software = true;
        options.widthPx = 120;
        options.heightPx = 200;
        auto renderer = Renderer::create(options);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        Director& director = Director::getInstance();
        director.setRenderer(std::move(renderer));
        director.setView(std::make_unique<View>(Size(120.0f, 200.0f), "loop"));
        director.runWithScene(Scene::create()); // nothing in it moves
    }
    void TearDown() override { reset(); }

    static void reset() {
        resetEngine();
        // The SDL queue belongs to the whole process. An event left in it would count as input in
        // the next test and add a frame.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    static std::uint64_t frames() { return Director::getInstance().getTotalFrames(); }

    // Steps until one asks to wait; how many frames ran before it (-1: none asked in 20).
    static int framesUntilAWait(WindowLoop& loop) {
        // Frames are counted rather than steps, since the step that asks to wait runs none. The
        // limit of 20 makes a loop that never settles fail instead of hang.
        const std::uint64_t start = frames();
        for (int i = 0; i < 20; ++i) {
            if (loop.step().waitForEventMs) {
                return static_cast<int>(frames() - start);
            }
        }
        return -1;
    }

    StillApp app;
};

TEST_F(WindowLoopTest, AStillSceneAsksToWaitAfterTwoAlikeFramesAndAnEventWakesIt) {
    // Without a frame count the loop may wait. The first frame has nothing to compare with and the
    // second matches it, which makes 2.
    WindowLoop loop(app, std::nullopt);
    loop.start();
    EXPECT_EQ(framesUntilAWait(loop), 2);
    const std::uint64_t before = frames();
    EXPECT_TRUE(loop.step().waitForEventMs) << "still nothing to draw";
    EXPECT_EQ(frames(), before) << "a step that asks to wait runs no frame";

    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
    // Tells the loop that its wait is over, as the caller does when an event arrives, so the next
    // step can pick the event up.
    loop.resumeAfterWait();
    EXPECT_FALSE(loop.step().waitForEventMs) << "input: a frame";
    EXPECT_EQ(frames(), before + 1);
    EXPECT_EQ(framesUntilAWait(loop), 1) << "the frame after it draws the same again";
}

TEST_F(WindowLoopTest, AStoppedFrameLoopWaitsUntilItStartsAgain) {
    WindowLoop loop(app, std::nullopt);
    loop.start();
    // Stopped after start, so the loop itself is running and only the director's frames are held
    // back. Every step then asks to wait and the frame total stays put.
    Director::getInstance().stopAnimation();
    const std::uint64_t before = frames();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(loop.step().waitForEventMs);
    }
    EXPECT_EQ(frames(), before);
    Director::getInstance().startAnimation();
    EXPECT_EQ(framesUntilAWait(loop), 2) << "two fresh frames before it may wait again";
}

TEST_F(WindowLoopTest, ACountedRunNeverWaitsForIdlenessAndEndsAfterItsFrames) {
    // The still scene would be idle after two frames, but a counted run must deliver all 5, one
    // per step. The bound of 20 stops the test if the loop never ends.
    WindowLoop loop(app, 5L);
    loop.start();
    int steps = 0;
    while (!loop.ended() && steps < 20) {
        EXPECT_FALSE(loop.step().waitForEventMs) << "step " << steps;
        ++steps;
    }
    EXPECT_TRUE(loop.ended());
    EXPECT_EQ(steps, 5);

    // With a count of zero, start itself must end the loop, because a first step would already run
    // a frame too many.
    WindowLoop none(app, 0L);
    none.start();
    EXPECT_TRUE(none.ended()) << "no frames asked: ended before the first step";
}

} // namespace
} // namespace eng
