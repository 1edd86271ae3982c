/*
 * Runs a small recording application through the windowed main loop and checks callback order,
 * exit result, frame counts and redraws. A test sets hooks on the application, calls runWindowed,
 * which blocks until the run is over, and then reads the log and the director. Hooks act from
 * inside the run, mostly by pushing SDL events that the loop picks up after the current frame. The
 * director and the SDL event queue are shared by the whole process, so both are cleared around
 * each test.
 */
#include "engine/app/WindowRunner.h"

#include "engine/app/Application.h"
#include "engine/director/Director.h"
#include "engine/director/EngineReset.h"
#include "engine/director/View.h"
#include "engine/render/FrameComposer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {
namespace {

Director& director() {
    return Director::getInstance();
}

// The count tells which frame a callback followed: an event pushed while frame 3 updates and
// handled before frame 4 is tagged "@3".
std::string frameTag(const std::string& what) {
    return what + "@" + std::to_string(director().getTotalFrames());
}

// Calls `onFrame` with the frame number in every frame, from its update.
class FrameHook : public Node {
public:
    explicit FrameHook(std::function<void(int)> onFrame) : onFrame_(std::move(onFrame)) {}
    void onEnter() override {
        Node::onEnter();
        // Without this the node would sit in the scene and its update would not be called.
        scheduleUpdate();
    }
    // Counts up before calling, so the first frame is number 1 and the numbers agree with the
    // director's total after that frame.
    void update(float) override { onFrame_(++frame_); }

private:
    std::function<void(int)> onFrame_;
    int frame_ = 0;
};

// Notes each callback with the number of frames run when it came.
class RecordingApp : public Application {
public:
    ContextAttributes contextAttributes() const override {
        log.push_back(frameTag("attributes"));
        // Shows whether a window and its renderer already existed when the attributes were asked
        // for.
        rendererAtAttributes = director().getRenderer() != nullptr;
        return {};
    }
    bool applicationDidFinishLaunching() override {
        log.push_back(frameTag("launch"));
        auto scene = Scene::create();
        // The hook is copied into the node here, so a test has to set it before the run starts; a
        // change made later would not reach the node.
        if (onFrame) {
            scene->addChild(makeRef<FrameHook>(onFrame));
        }
        // The scene has to be running before onLaunch is called, because some of those hooks fetch
        // it with getRunningScene to add nodes or schedule callbacks.
        director().runWithScene(scene);
        if (onLaunch) {
            onLaunch();
        }
        return launches;
    }
    void applicationDidEnterBackground() override {
        log.push_back(frameTag("background"));
        if (onBackground) {
            onBackground();
        }
    }
    void applicationWillEnterForeground() override {
        log.push_back(frameTag("foreground"));
        if (onForeground) {
            onForeground();
        }
    }

    // Result of the launch callback; false makes the run fail before its first frame.
    bool launches = true;
    std::function<void(int)> onFrame;
    std::function<void()> onLaunch;
    std::function<void()> onBackground;
    std::function<void()> onForeground;
    mutable std::vector<std::string> log;
    // Starts out true, so a test that expects false also proves that the attributes callback ran.
    // It is mutable, like the log, because that callback is const.
    mutable bool rendererAtAttributes = true;
};

void pushWindowEvent(std::uint8_t type) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = type;
    // The event carries the id of the real window, so this may be called only while a renderer
    // with a window exists, that is from a hook during the run.
    event.window.windowID = SDL_GetWindowID(director().getRenderer()->sdlWindow());
    SDL_PushEvent(&event);
}

void pushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

// Gives each test a fresh engine and a small headless window of 180 x 360 with the software
// renderer. No frame limit is set here, so a test must set maxFrames or end the run itself.
class WindowRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetEngine();
        options.headless = true;
        options.software = true;
        options.widthPx = 180;
        options.heightPx = 360;
    }
    void TearDown() override { resetEngine(); }

    static void resetEngine() {
        // The qualified name is needed: inside the class the plain name means this static
        // function, which would call itself without end.
        eng::resetEngine();
        // The SDL queue outlives a run. A quit or window event left over from one test would
        // otherwise be read by the next one.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    WindowOptions options;
    RecordingApp app;
};

TEST_F(WindowRunnerTest, AttributesThenWindowThenLaunchThenTheFramesAsked) {
    options.maxFrames = 5;
    Size viewAtLaunch;
    // The size is taken inside the launch callback, since reading it after the run would not show
    // that the view was ready by then.
    app.onLaunch = [&] { viewAtLaunch = director().getView()->getFrameSize(); };
    ASSERT_EQ(runWindowed(app, options), 0);
    EXPECT_EQ(app.log, (std::vector<std::string>{"attributes@0", "launch@0"}));
    EXPECT_FALSE(app.rendererAtAttributes) << "attributes come before the window";
    EXPECT_EQ(viewAtLaunch, Size(180, 360)) << "the launch finds a view of the window's size";
    // The scene is still, yet every frame asked for runs: a counted run never idles.
    EXPECT_EQ(director().getTotalFrames(), 5u);
    EXPECT_TRUE(director().hasEnded());
    ASSERT_NE(director().getRenderer(), nullptr) << "the last frame can still be read";
    EXPECT_EQ(director().getRenderer()->outputSizePixels(), Size(180, 360));
}

TEST_F(WindowRunnerTest, AFailedLaunchRunsNoFrame) {
    app.launches = false;
    options.maxFrames = 5;
    // A launch that returns false must give a non-zero result, and the frame limit of 5 must not
    // lead to any frame being run.
    EXPECT_NE(runWindowed(app, options), 0);
    EXPECT_EQ(director().getTotalFrames(), 0u);
}

TEST_F(WindowRunnerTest, EndsInTheFrameThatEndsTheDirector) {
    // No frame limit: only the game ends these runs.
    struct Case {
        const char* name;
        // Fills in the hooks of a fresh application before it runs.
        std::function<void(RecordingApp&)> arrange;
        // Total frames expected, counting the one in which the end was asked for.
        std::uint64_t frames;
    };
    // A callback with no delay fires in the first frame, so that run has 1 frame. Ending the
    // director in the update of frame 7 still finishes that frame and gives 7. A quit pushed
    // during frame 3 is read before a fourth frame starts and gives 3.
    const Case cases[] = {
        {"one-shot callback",
         [](RecordingApp& a) {
             a.onLaunch = [] {
                 director().getRunningScene()->scheduleOnce([](float) { director().end(); }, 0.0f,
                                                            "quit");
             };
         },
         1},
        {"per-frame update",
         [](RecordingApp& a) {
             a.onFrame = [](int frame) {
                 if (frame == 7) {
                     director().end();
                 }
             };
         },
         7},
        {"window closed",
         [](RecordingApp& a) {
             a.onFrame = [](int frame) {
                 if (frame == 3) {
                     pushQuit();
                 }
             };
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's set-up runs once for the whole test, not per row, so the ended director of
        // the previous row has to be cleared here.
        resetEngine();
        RecordingApp runApp;
        c.arrange(runApp);
        EXPECT_EQ(runWindowed(runApp, options), 0);
        EXPECT_EQ(director().getTotalFrames(), c.frames);
        EXPECT_TRUE(director().hasEnded());
    }
}

// Both minimise events are pushed in frame 3 and yield a single background callback. That callback
// pushes the restore, which is handled while no frames run, so the foreground entry also carries
// 3. Frames 4 to 6 then run, and the hook ends the director in frame 6.
TEST_F(WindowRunnerTest, MinimiseAndRestoreAreBackgroundAndForeground) {
    app.onFrame = [](int frame) {
        if (frame == 3) {
            pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
            pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); // told twice, heard once
        }
        if (frame == 6) {
            director().end();
        }
    };
    // As the game does: no frames in the background. The user restores the window later.
    app.onBackground = [] {
        director().stopAnimation();
        // The loop must go on reading events while the animation is stopped; otherwise this
        // restore would not be seen and the run would hang.
        pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    };
    app.onForeground = [] { director().startAnimation(); };
    ASSERT_EQ(runWindowed(app, options), 0);
    EXPECT_EQ(app.log, (std::vector<std::string>{"attributes@0", "launch@0", "background@3",
                                                 "foreground@3"}));
    EXPECT_EQ(director().getTotalFrames(), 6u) << "frames go on after the restore";
}

TEST_F(WindowRunnerTest, TheViewFollowsTheWindowAndKeepsItsPolicy) {
    // The game made its view before the window: a tall phone frame, design fitted to width.
    director().setView(std::make_unique<View>(Size(1080, 1920), "game view"));
    director().getView()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FitWidth);
    Size visibleAtLaunch;
    app.onLaunch = [&] { visibleAtLaunch = director().getVisibleSize(); };
    app.onFrame = [](int frame) {
        // The resize comes in frame 2 and the end in frame 5, which leaves the loop some frames to
        // notice the new size and pass it to the view.
        if (frame == 2) {
            SDL_SetWindowSize(director().getRenderer()->sdlWindow(), 90, 160);
        }
        if (frame == 5) {
            director().end();
        }
    };
    ASSERT_EQ(runWindowed(app, options), 0);
    const View* view = director().getView();
    EXPECT_EQ(view->getName(), "game view");
    // Fitting to width scales by 180 / 720 = 0.25, so 360 pixels of height show 360 / 0.25 = 1440
    // units. After the resize the scale is 90 / 720 = 0.125, and 160 / 0.125 gives the 1280
    // expected below.
    EXPECT_EQ(visibleAtLaunch, Size(720, 1440)) << "180 x 360 fitted to width";
    EXPECT_EQ(view->getFrameSize(), Size(90, 160));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::FitWidth);
    EXPECT_EQ(view->getVisibleSize(), Size(720, 1280));
}

TEST_F(WindowRunnerTest, AStillSceneStopsDrawingUntilAnEventComes) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
    // The window is closed some time later from another thread; a loop that kept drawing
    // would run a frame every interval meanwhile.
    const SDL_TimerID timer = SDL_AddTimer(
        300,
        [](Uint32, void*) -> Uint32 {
            pushQuit();
            return 0;
        },
        nullptr);
    ASSERT_NE(timer, 0) << SDL_GetError();
    // The options carry no frame limit, since a counted run does not idle and would hide what is
    // tested here.
    ASSERT_EQ(runWindowed(app, options), 0);
    // A first frame, and a second one that drew the same: then the loop waits.
    EXPECT_LE(director().getTotalFrames(), 2u);
    EXPECT_TRUE(director().hasEnded());
}

// Each event that leaves the window's content in doubt makes the next frame be drawn and shown
// whole, on the software renderer (which keeps the window's picture and sends only what
// changed) and on the accelerated one; other events leave the still picture alone.
TEST_F(WindowRunnerTest, WhatTheWindowShowsIsRedrawnWholeAfterAnythingThatMaySpoilIt) {
    const auto windowEvent = [](std::uint8_t type) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = type;
        e.window.windowID = SDL_GetWindowID(director().getRenderer()->sdlWindow());
        return e;
    };
    const auto plain = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    struct Case {
        const char* name;
        // A function instead of a finished event, because the window whose id goes into it exists
        // only once the run has started.
        std::function<SDL_Event()> event;
        // True when the event must lead to a full redraw, false when the still picture may stay as
        // it is.
        bool spoils;
    };
    const Case cases[] = {
        {"expose", [&] { return windowEvent(SDL_WINDOWEVENT_EXPOSED); }, true},
        {"move", [&] { return windowEvent(SDL_WINDOWEVENT_MOVED); }, true},
        {"size", [&] { return windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED); }, true},
        {"resize", [&] { return windowEvent(SDL_WINDOWEVENT_RESIZED); }, true},
        {"other display", [&] { return windowEvent(SDL_WINDOWEVENT_DISPLAY_CHANGED); }, true},
        {"display change", [&] { return plain(SDL_DISPLAYEVENT); }, true},
        {"targets reset", [&] { return plain(SDL_RENDER_TARGETS_RESET); }, true},
        {"device reset", [&] { return plain(SDL_RENDER_DEVICE_RESET); }, true},
        {"full screen key",
         [] {
             SDL_Event e{};
             e.type = SDL_KEYDOWN;
             e.key.keysym.sym = SDLK_F11;
             e.key.keysym.scancode = SDL_SCANCODE_F11;
             return e;
         },
         true},
        {"focus", [&] { return windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }, false},
        {"pointer", [&] { return plain(SDL_MOUSEMOTION); }, false},
    };
    for (const bool software : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (software ? " (software)" : " (accelerated)"));
            // Each event runs on both renderers, and each of these runs needs its own engine,
            // application and window.
            resetEngine();
            RecordingApp runApp;
            FrameStats before;
            FrameStats after;
            runApp.onLaunch = [] {
                // A layer that does not move gives the window visible content while leaving the
                // frames alike.
                director().getRunningScene()->addChild(
                    LayerColor::create({30, 90, 200, 255}, 60, 60));
            };
            runApp.onFrame = [&](int frame) {
                // A hook runs during the update, before its own frame is drawn, so the statistics
                // it reads belong to the frame before. Pushed in frame 5, the event is handled
                // before frame 6, whose figures are therefore read in frame 7.
                if (frame == 5) {
                    before = director().getFrameStats(); // frame 4's
                    SDL_Event e = c.event();
                    SDL_PushEvent(&e);
                }
                if (frame == 7) {
                    after = director().getFrameStats(); // frame 6's, the first after the event
                }
            };
            WindowOptions runOptions = options;
            runOptions.software = software;
            // The limit keeps frames running although the scene is still, so frames 6 and 7 come
            // without any event to wake the loop. It must stay above 7 for the second reading to
            // happen.
            runOptions.maxFrames = 8;
            ASSERT_EQ(runWindowed(runApp, runOptions), 0);
            EXPECT_TRUE(before.unchanged) << "a still picture is neither drawn nor shown";
            EXPECT_EQ(after.unchanged, !c.spoils);
            // An event that spoils the content must switch off each saving at once: the skipped
            // present, the partial update, the cached picture and the skipped draws.
            if (c.spoils) {
                EXPECT_TRUE(after.presented);
                EXPECT_EQ(after.damageBoxes, 0) << "sent whole";
                EXPECT_FALSE(after.fromCache);
                // Hidden draws are left out of the comparison, as even a whole redraw need not
                // issue them.
                EXPECT_EQ(after.liveDraws, after.draws - after.hidden) << "drawn whole";
            }
            if (!software) {
                continue; // after a present the accelerated back buffer cannot be read back
            }
            // What the window holds at the end is what a full redraw draws.
            Renderer& renderer = *director().getRenderer();
            // The window's content has to be read first, because the redraw below replaces it.
            // Retained drawing is then turned off so that the second picture owes nothing to
            // earlier frames, and the two must match in each pixel.
            const auto shown = renderer.readPixels();
            director().setRetainedDrawing(false);
            director().drawFrame(false);
            const auto full = renderer.readPixels();
            ASSERT_TRUE(shown && full);
            EXPECT_EQ(shown->pixels, full->pixels);
        }
    }
}

} // namespace
} // namespace eng
