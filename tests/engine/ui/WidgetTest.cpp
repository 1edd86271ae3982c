/*
 * Feeds touches to the dispatcher and checks what a widget's handler hears, when the widget is
 * highlighted and which touches reach listeners below it. The fixture puts one widget into the
 * scene and records its events, so a test injects a begin, moves and an end under one touch id and
 * then compares the events list. Tests that run several cases clear that list and restore the
 * widget between them, because the same widget serves all cases.
 */
#include "engine/ui/Widget.h"

#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace eng::test {
namespace {

using enum TouchEventType;

// A 100 x 50 touch-enabled widget centred at (200, 300): x 150..250, y 275..325.
class WidgetTouchTest : public UiTest {
protected:
    // The base set-up runs first because the inherited scene is used here. The recorder is
    // attached before any touch, so events holds everything from the first one on.
    void SetUp() override {
        UiTest::SetUp();
        widget = Widget::create();
        widget->setContentSize({100, 50});
        widget->setAnchorPoint({0.5f, 0.5f});
        widget->setPosition(200, 300);
        widget->setTouchEnabled(true);
        record(*widget);
        scene->addChild(widget);
    }

    // Listens on the scene itself, which is drawn first and so asked last.
    void listenBelow() {
        auto below = TouchListener::create();
        // Returning true claims the touch wherever it lands, so belowBegan counts each touch that
        // gets past the widget.
        below->onTouchBegan = [this](const Touch&) {
            ++belowBegan;
            return true;
        };
        scene->addEventListener(below);
    }

    RefPtr<Widget> widget;
    int belowBegan = 0;
};

// kInside is the widget's centre. kInside2 is 30 to the right and 10 up, still within 250 and 325,
// and kOutside lies 150 past the right edge.
constexpr Vec2 kInside{200, 300};
constexpr Vec2 kInside2{230, 310};
constexpr Vec2 kOutside{400, 300};

// One injected event; each step of a case uses touch id 0.
struct TouchStep {
    enum Op { Down, Move, Up, Cancel } op;
    Vec2 at;
};

// A touch sequence with the events expected from it; what names the case in failure messages.
struct TouchCase {
    const char* what;
    std::vector<TouchStep> steps;
    std::vector<TouchEventType> heard;
};

TEST_F(WidgetTouchTest, ReportsEachTouchAsItsHandlerExpects) {
    using S = TouchStep;
    // The place of the release decides the last event: over the widget it is Ended, elsewhere
    // Canceled, even without a move before it. Moves are reported outside the widget too, as long
    // as the touch began on it. The edges belong to the widget, so (250, 325) starts a touch while
    // x 250.5 does not, and a touch that began outside stays unheard when it moves in.
    const TouchCase cases[] = {
        {"tap", {{S::Down, kInside}, {S::Up, kInside}}, {Began, Ended}},
        {"drag on it",
         {{S::Down, kInside}, {S::Move, kInside2}, {S::Up, kInside2}},
         {Began, Moved, Ended}},
        {"drag off and release outside",
         {{S::Down, kInside}, {S::Move, kOutside}, {S::Up, kOutside}},
         {Began, Moved, Canceled}},
        {"drag off and back",
         {{S::Down, kInside}, {S::Move, kOutside}, {S::Move, kInside2}, {S::Up, kInside2}},
         {Began, Moved, Moved, Ended}},
        {"release outside without a move",
         {{S::Down, kInside}, {S::Up, kOutside}},
         {Began, Canceled}},
        {"cancelled", {{S::Down, kInside}, {S::Cancel, kInside}}, {Began, Canceled}},
        {"begins beside it", {{S::Down, kOutside}, {S::Move, kInside}, {S::Up, kInside}}, {}},
        {"corner counts", {{S::Down, {250, 325}}, {S::Up, {150, 275}}}, {Began, Ended}},
        {"just beyond the corner", {{S::Down, {250.5f, 325}}, {S::Up, kInside}}, {}},
    };
    for (const TouchCase& c : cases) {
        // Every case finishes with an Up or a Cancel, so touch id 0 is free again and only the
        // list needs clearing.
        events.clear();
        for (const TouchStep& step : c.steps) {
            switch (step.op) {
            case TouchStep::Down:
                dispatcher().injectTouchBegan(0, step.at);
                break;
            case TouchStep::Move:
                dispatcher().injectTouchMoved(0, step.at);
                break;
            case TouchStep::Up:
                dispatcher().injectTouchEnded(0, step.at);
                break;
            case TouchStep::Cancel:
                dispatcher().injectTouchCancelled(0, step.at);
                break;
            }
        }
        EXPECT_EQ(events, c.heard) << c.what;
        EXPECT_FALSE(widget->isHighlighted()) << c.what;
    }
    // senders is not cleared between cases, so its front comes from the first tap. The assertion
    // stops the test before front() is called on an empty vector.
    ASSERT_FALSE(senders.empty());
    EXPECT_EQ(senders.front(), widget.get());
}

TEST_F(WidgetTouchTest, IsHighlightedOnlyWhileHeldOverIt) {
    dispatcher().injectTouchBegan(0, kInside);
    EXPECT_TRUE(widget->isHighlighted());
    dispatcher().injectTouchMoved(0, kOutside);
    EXPECT_FALSE(widget->isHighlighted());
    // Coming back over the widget lights it again, since the touch stays with the widget while it
    // is outside.
    dispatcher().injectTouchMoved(0, kInside2);
    EXPECT_TRUE(widget->isHighlighted());
    dispatcher().injectTouchEnded(0, kInside2);
    EXPECT_FALSE(widget->isHighlighted());
}

TEST_F(WidgetTouchTest, SwallowsTheTouchItClaims) {
    listenBelow();
    dispatcher().injectTouchBegan(0, kInside);
    EXPECT_EQ(belowBegan, 0);
    dispatcher().injectTouchEnded(0, kInside);
    // A second id makes this a new touch, independent of the one that has just ended.
    dispatcher().injectTouchBegan(1, kOutside);
    EXPECT_EQ(belowBegan, 1) << "a touch beside the widget goes on down";
}

TEST_F(WidgetTouchTest, LetsTouchesThroughWhenItCannotTakeThem) {
    listenBelow();
    // Each entry takes away one condition the widget needs for a touch. They run on a freshly
    // restored widget, so one cause cannot hide another.
    const std::vector<std::pair<const char*, std::function<void()>>> setups = {
        {"hidden", [&] { widget->setVisible(false); }},
        {"parent hidden",
         [&] {
             auto parent = Widget::create();
             scene->addChild(parent);
             // The widget is still a child of the scene here, so this relies on addChild moving it
             // to the new parent.
             parent->addChild(widget);
             parent->setVisible(false);
         }},
        {"disabled", [&] { widget->setEnabled(false); }},
        {"touch off", [&] { widget->setTouchEnabled(false); }},
        {"off the stage", [&] { widget->removeFromParent(); }},
    };
    for (const auto& [what, setup] : setups) {
        // The widget leaves its parent first, so that removing the scene's children also drops the
        // hidden parent of an earlier entry. The fixture's RefPtr keeps the widget alive
        // meanwhile, and the listener from listenBelow sits on the scene itself and stays.
        widget->removeFromParent();
        widget->setVisible(true);
        widget->setEnabled(true);
        widget->setTouchEnabled(true);
        scene->removeAllChildren();
        scene->addChild(widget);
        events.clear();
        belowBegan = 0;

        setup();
        dispatcher().injectTouchBegan(0, kInside);
        dispatcher().injectTouchEnded(0, kInside);
        EXPECT_TRUE(events.empty()) << what;
        // Exactly one begin per entry: the touch the widget cannot take goes on to the scene.
        EXPECT_EQ(belowBegan, 1) << what;
    }
}

TEST_F(WidgetTouchTest, GetsNothingUnderASwallowingListenerDrawnOnTop) {
    for (const bool swallow : {true, false}) {
        // Adding the widget again before the cover restores the drawing order for the second
        // round.
        scene->removeAllChildren();
        scene->addChild(widget);
        events.clear();
        auto cover = Node::create();
        auto coverListener = TouchListener::create();
        coverListener->setSwallowTouches(swallow);
        // The cover has no size set, but its callback claims every touch without looking at the
        // position. Both rounds therefore claim, and only the swallow flag differs.
        coverListener->onTouchBegan = [](const Touch&) { return true; };
        cover->addEventListener(coverListener);
        scene->addChild(cover); // added later at the same z: drawn on top

        dispatcher().injectTouchBegan(0, kInside);
        dispatcher().injectTouchEnded(0, kInside);
        if (swallow) {
            EXPECT_TRUE(events.empty());
        } else {
            // A claim without swallowing leaves the touch to the widget as well, which hears it in
            // full.
            EXPECT_EQ(events, (std::vector{Began, Ended}));
        }
    }
}

TEST_F(WidgetTouchTest, AHeldTouchIsCanceledWhenTheWidgetCannotTakeItAnyMore) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"disabled", [&] { widget->setEnabled(false); }},
        {"hidden", [&] { widget->setVisible(false); }},
    };
    for (const auto& [what, change] : changes) {
        widget->setEnabled(true);
        widget->setVisible(true);
        events.clear();
        dispatcher().injectTouchBegan(0, kInside);
        // The change falls between begin and release. The test pins one Canceled in place of
        // Ended, but not whether it comes with the change or with the release.
        change();
        dispatcher().injectTouchEnded(0, kInside);
        EXPECT_EQ(events, (std::vector{Began, Canceled})) << what;
    }
}

TEST_F(WidgetTouchTest, ACrossFadeCancelsAHeldTouch) {
    dispatcher().injectTouchBegan(0, kInside);
    // No release is injected, so Canceled must come from the change of scene, within the first
    // frame of the 0.36 second fade.
    director().replaceScene(Scene::create(), 0.36f);
    advanceFrames(1);
    EXPECT_EQ(events, (std::vector{Began, Canceled}));
    EXPECT_FALSE(widget->isHighlighted());
}

// Unlike disabling or hiding, this sends no Canceled: the highlight goes at once, and the later
// move and release are not reported.
TEST_F(WidgetTouchTest, TurningTouchOffDropsAHeldTouchQuietly) {
    dispatcher().injectTouchBegan(0, kInside);
    widget->setTouchEnabled(false);
    EXPECT_FALSE(widget->isHighlighted());
    dispatcher().injectTouchMoved(0, kInside2);
    dispatcher().injectTouchEnded(0, kInside2);
    EXPECT_EQ(events, (std::vector{Began}));
}

TEST_F(WidgetTouchTest, AHandlerMayRemoveTheWidgetOrItself) {
    bool gone = false;
    // Removing the widget inside its own handler: it lives until the handler returns.
    widget->addTouchEventListener([&](Widget* sender, TouchEventType type) {
        if (type == Ended) {
            sender->removeFromParent();
            // The scene's reference went with removeFromParent and this drops the fixture's, so
            // the setName below needs the widget to be kept alive by whoever called the handler.
            widget.reset();
            sender->setName("still alive"); // ASan would catch a freed widget here
            gone = true;
        }
    });
    dispatcher().injectTouchBegan(0, kInside);
    dispatcher().injectTouchEnded(0, kInside);
    EXPECT_TRUE(gone);
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    // Replacing its own handler from inside it.
    auto second = Widget::create();
    // The widget has no position set, so it lies at the origin, where the touch at (10, 10) hits
    // it.
    second->setContentSize({100, 50});
    second->setTouchEnabled(true);
    scene->addChild(second);
    int calls = 0;
    second->addTouchEventListener([&](Widget* sender, TouchEventType) {
        // Counted before the handler is replaced, so the lambda uses none of its captures after it
        // may have been destroyed.
        ++calls;
        sender->addTouchEventListener(nullptr);
    });
    dispatcher().injectTouchBegan(0, {10, 10});
    dispatcher().injectTouchEnded(0, {10, 10});
    // Began is the one call; the handler is gone when the touch ends.
    EXPECT_EQ(calls, 1);
}

TEST_F(WidgetTouchTest, FollowsTheWidgetsTransform) {
    // Scaled by 2 around its centre: x 100..300, y 250..350.
    widget->setScale(2.0f);
    // (110, 340) is outside the unscaled area, which starts at x 150 and ends at y 325, so only a
    // hit test that honours the scale finds the widget.
    dispatcher().injectTouchBegan(0, {110, 340});
    dispatcher().injectTouchEnded(0, {110, 340});
    EXPECT_EQ(events, (std::vector{Began, Ended}));

    // Inside a moved parent the widget moves along.
    events.clear();
    widget->setScale(1.0f);
    auto parent = Widget::create();
    parent->setPosition(1000, 0);
    scene->addChild(parent);
    parent->addChild(widget);
    // The widget now covers x 1150..1250. The touch at its old place must add nothing, so the two
    // events expected below come from the second touch.
    dispatcher().injectTouchBegan(0, kInside);
    dispatcher().injectTouchEnded(0, kInside);
    dispatcher().injectTouchBegan(0, kInside + Vec2(1000, 0));
    dispatcher().injectTouchEnded(0, kInside + Vec2(1000, 0));
    EXPECT_EQ(events, (std::vector{Began, Ended}));
}

} // namespace
} // namespace eng::test
