/*
 * Checks who is asked about a touch, in what order, and who hears the rest of it. A new touch is
 * offered first to fixed listeners with negative priorities, then to the scene graph from the
 * topmost node down, then to fixed listeners with positive ones. Listeners that return true claim
 * the touch and they alone get its later events; a swallowing claim ends the offer there. Most
 * tests build nodes with child(), attach logging listeners with listen(), inject touches by id and
 * compare the log. Some handlers remove listeners or nodes in mid-dispatch.
 */
#include "engine/input/EventDispatcher.h"

#include "engine/input/TouchListener.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

using test::DeathWatchNode;

class EventDispatcherTest : public test::EngineTest {
protected:
    // A node with a touch listener that logs "<name> <phase>" and claims when told to.
    RefPtr<TouchListener> listen(Node& node, bool claims, bool swallows = false) {
        auto listener = TouchListener::create();
        listener->setSwallowTouches(swallows);
        // The name is copied here, so a node must be named before it is given a listener; child()
        // sees to that. The handlers also point to the fixture, because they write to its log.
        const std::string name = node.getName();
        listener->onTouchBegan = [this, name, claims](const Touch&) {
            log.push_back(name + " began");
            return claims;
        };
        // Installed even when claims is false, so that an event wrongly sent to a listener that
        // refused would show up in the log.
        listener->onTouchMoved = [this, name](const Touch&) { log.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](const Touch&) { log.push_back(name + " ended"); };
        listener->onTouchCancelled = [this, name](const Touch&) {
            log.push_back(name + " cancelled");
        };
        node.addEventListener(listener);
        return listener;
    }

    // Among siblings a higher z is drawn later and so asked earlier. The returned reference keeps
    // the node alive after it leaves the scene.
    RefPtr<Node> child(Node& parent, const std::string& name, int z = 0) {
        auto node = Node::create();
        node->setName(name);
        parent.addChild(node, z);
        return node;
    }

    std::vector<std::string> log;
};

TEST_F(EventDispatcherTest, WhatIsDrawnOnTopIsAskedFirst) {
    auto board = child(*scene, "board", 1);
    auto pieceA = child(*scene, "pieceA", 10);
    auto pieceB = child(*scene, "pieceB", 10);
    auto overlay = child(*scene, "overlay", 1000);
    auto below = child(*overlay, "belowOverlay", -1); // drawn before its parent
    auto inside = child(*overlay, "insideOverlay", 0);
    // The cast gives the braced list a single element type; a Scene* among Node* would not
    // compile. None of the seven claims the touch, so the offer runs through them all.
    for (Node* n : {board.get(), pieceA.get(), pieceB.get(), overlay.get(), below.get(),
                    inside.get(), static_cast<Node*>(scene.get())}) {
        listen(*n, false);
    }
    dispatcher().injectTouchBegan(0, {1, 1});
    // This is the drawing order reversed: overlay is drawn between its children at z -1 and 0, so
    // it is asked between them. Of the two pieces at z 10 the one added later is on top. The last
    // entry starts with a blank because the scene has no name.
    EXPECT_EQ(
        log, (std::vector<std::string>{"insideOverlay began", "overlay began", "belowOverlay began",
                                       "pieceB began", "pieceA began", "board began", " began"}));
}

TEST_F(EventDispatcherTest, OnlyClaimersHearTheRestOfTheTouch) {
    auto top = child(*scene, "top", 2);
    auto bottom = child(*scene, "bottom", 1);
    listen(*top, false);
    listen(*bottom, true);
    EXPECT_TRUE(dispatcher().injectTouchBegan(0, {1, 1}));
    dispatcher().injectTouchMoved(0, {2, 2});
    dispatcher().injectTouchEnded(0, {3, 3});
    dispatcher().injectTouchMoved(0, {4, 4}); // over: nobody hears it
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "bottom began", "bottom moved",
                                             "bottom ended"}));
    EXPECT_FALSE(dispatcher().isTouchActive(0));
}

TEST_F(EventDispatcherTest, SwallowingClaimerHidesTheTouchFromListenersBelow) {
    auto dialog = child(*scene, "dialog", 350);
    auto menu = child(*scene, "menu", 0);
    listen(*dialog, true, true);
    listen(*menu, true);
    dispatcher().injectTouchBegan(0, {1, 1});
    dispatcher().injectTouchEnded(0, {1, 1});
    // A swallowing claim means that menu is not even asked, although it would have claimed the
    // touch too.
    EXPECT_EQ(log, (std::vector<std::string>{"dialog began", "dialog ended"}));

    // Without swallowing, every claimer follows the touch.
    log.clear();
    dialog->getEventListeners()[0]->setEnabled(true);
    static_cast<TouchListener&>(*dialog->getEventListeners()[0]).setSwallowTouches(false);
    dispatcher().injectTouchBegan(0, {1, 1});
    dispatcher().injectTouchEnded(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"dialog began", "menu began", "dialog ended",
                                             "menu ended"}));
}

TEST_F(EventDispatcherTest, SwallowingOnlyCountsForAClaim) {
    auto top = child(*scene, "top", 2);
    auto bottom = child(*scene, "bottom", 1);
    // Set to swallow but refusing, so the touch must still go on to bottom.
    listen(*top, false, true);
    listen(*bottom, true);
    dispatcher().injectTouchBegan(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "bottom began"}));
}

TEST_F(EventDispatcherTest, HiddenDisabledAndOffStageListenersAreSkipped) {
    auto hiddenParent = child(*scene, "hiddenParent", 5);
    auto hidden = child(*hiddenParent, "hidden");
    auto disabled = child(*scene, "disabled", 4);
    auto shown = child(*scene, "shown", 3);
    auto offStage = Node::create();
    offStage->setName("offStage");
    // The listeners that must be skipped would all claim and swallow, and hidden and disabled lie
    // above shown. If either were asked, the call would return true and shown would be missing
    // from the log.
    listen(*hidden, true, true);
    listen(*disabled, true, true)->setEnabled(false);
    listen(*shown, false);
    listen(*offStage, true, true);
    // Only the parent is hidden: visibility has to count through the ancestors of the listening
    // node.
    hiddenParent->setVisible(false);
    EXPECT_FALSE(dispatcher().injectTouchBegan(0, {1, 1}));
    EXPECT_EQ(log, (std::vector<std::string>{"shown began"}));
}

TEST_F(EventDispatcherTest, TouchCarriesItsLocations) {
    auto node = child(*scene, "node");
    std::vector<Touch> seen;
    auto listener = TouchListener::create();
    listener->onTouchBegan = [&](const Touch& t) {
        seen.push_back(t);
        return true;
    };
    listener->onTouchMoved = [&](const Touch& t) { seen.push_back(t); };
    listener->onTouchEnded = [&](const Touch& t) { seen.push_back(t); };
    node->addEventListener(listener);
    dispatcher().injectTouchBegan(7, {10, 20});
    dispatcher().injectTouchMoved(7, {15, 22});
    dispatcher().injectTouchEnded(7, {30, 40});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].getId(), 7);
    EXPECT_EQ(seen[0].getLocation(), Vec2(10, 20));
    EXPECT_EQ(seen[1].getPreviousLocation(), Vec2(10, 20));
    // From (10, 20) to (15, 22) is (5, 2). The previous location follows the last event, while the
    // start stays at (10, 20) until the touch ends.
    EXPECT_EQ(seen[1].getDelta(), Vec2(5, 2));
    EXPECT_EQ(seen[2].getLocation(), Vec2(30, 40));
    EXPECT_EQ(seen[2].getPreviousLocation(), Vec2(15, 22));
    EXPECT_EQ(seen[2].getStartLocation(), Vec2(10, 20));
}

TEST_F(EventDispatcherTest, TouchesAreTrackedByIdAndOneByOne) {
    auto a = child(*scene, "a", 2);
    auto b = child(*scene, "b", 1);
    auto la = TouchListener::create();
    // Each listener claims by id, so a takes touch 1 and b takes touch 2. Ending 2 before 1 shows
    // that a touch finds its claimer by id and not by order of arrival.
    la->onTouchBegan = [](const Touch& t) { return t.getId() == 1; };
    la->onTouchEnded = [this](const Touch& t) {
        log.push_back("a ended " + std::to_string(t.getId()));
    };
    a->addEventListener(la);
    auto lb = TouchListener::create();
    lb->onTouchBegan = [](const Touch& t) { return t.getId() == 2; };
    lb->onTouchEnded = [this](const Touch& t) {
        log.push_back("b ended " + std::to_string(t.getId()));
    };
    b->addEventListener(lb);
    dispatcher().injectTouchBegan(1, {0, 0});
    dispatcher().injectTouchBegan(2, {0, 0});
    EXPECT_EQ(dispatcher().getActiveTouchCount(), 2u);
    dispatcher().injectTouchEnded(2, {0, 0});
    dispatcher().injectTouchEnded(1, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"b ended 2", "a ended 1"}));
}

TEST_F(EventDispatcherTest, ATouchThatBeginsAgainCancelsTheLostOne) {
    auto node = child(*scene, "node");
    listen(*node, true);
    dispatcher().injectTouchBegan(0, {0, 0});
    // The same id begins again with no end in between. The first touch is cancelled before the new
    // one is offered, and one touch stays active.
    dispatcher().injectTouchBegan(0, {5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"node began", "node cancelled", "node began"}));
    EXPECT_EQ(dispatcher().getActiveTouchCount(), 1u);
}

TEST_F(EventDispatcherTest, ListenerRemovedDuringDispatchIsSkipped) {
    auto top = child(*scene, "top", 2);
    auto bottom = child(*scene, "bottom", 1);
    auto bottomListener = listen(*bottom, true);
    auto listener = TouchListener::create();
    listener->onTouchBegan = [&](const Touch&) {
        log.push_back("top began");
        // bottomListener still holds a reference, so the listener object lives on and is passed
        // over because it is no longer registered. It would have claimed the touch, so the false
        // result confirms that it was not asked.
        bottom->removeEventListener(bottomListener.get());
        return false;
    };
    top->addEventListener(listener);
    EXPECT_FALSE(dispatcher().injectTouchBegan(0, {0, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"top began"}));
}

TEST_F(EventDispatcherTest, FixedListenerRemovedDuringDispatchIsSkipped) {
    auto second = TouchListener::create();
    second->onTouchBegan = [this](const Touch&) {
        log.push_back("second");
        return true;
    };
    auto first = TouchListener::create();
    first->onTouchBegan = [&](const Touch&) {
        log.push_back("first");
        // Priority 1 is asked before 2, so the second listener is taken out while it is next in
        // line.
        dispatcher().removeEventListener(second.get());
        return false;
    };
    dispatcher().addEventListenerWithFixedPriority(first, 1);
    dispatcher().addEventListenerWithFixedPriority(second, 2);
    EXPECT_FALSE(dispatcher().injectTouchBegan(0, {0, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(EventDispatcherTest, ClaimerWhoseListenerIsRemovedHearsNothingMore) {
    auto piece = child(*scene, "piece");
    auto listener = listen(*piece, true);
    dispatcher().injectTouchBegan(0, {0, 0});
    // The node stays on stage; taking its listener away is enough to end the claim, and no
    // cancelled call follows.
    piece->removeEventListener(listener.get());
    dispatcher().injectTouchMoved(0, {1, 1});
    dispatcher().injectTouchEnded(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"piece began"}));
}

TEST_F(EventDispatcherTest, NodeRemovedDuringDispatchIsSkippedAndStaysValid) {
    bool destroyed = false;
    auto overlay = makeRef<DeathWatchNode>(destroyed);
    overlay->setName("overlay");
    scene->addChild(overlay, 1000);
    auto below = child(*scene, "below", 1);
    listen(*below, true);
    auto listener = TouchListener::create();
    DeathWatchNode* raw = overlay.get();
    // raw is copied because overlay itself is emptied before the touch begins; below is captured
    // by reference so the handler can drop the test's hold on it.
    listener->onTouchBegan = [&, raw](const Touch&) {
        raw->removeFromParent(); // the overlay closes itself
        EXPECT_FALSE(destroyed); // alive until the handler returns
        raw->setName("still here");
        scene->removeChild(below.get());
        below.reset(); // and takes another node with it
        return true;
    };
    overlay->addEventListener(listener);
    // Once the test lets go, removeFromParent gives up the scene's reference as well, so the node
    // lives through its handler only if the dispatcher holds on to it.
    overlay.reset();
    EXPECT_TRUE(dispatcher().injectTouchBegan(0, {0, 0}));
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(log.empty()); // "below" was removed before its turn
    // The claimer is gone: the rest of the touch goes nowhere, safely.
    dispatcher().injectTouchMoved(0, {1, 1});
    dispatcher().injectTouchEnded(0, {1, 1});
}

TEST_F(EventDispatcherTest, ClaimerRemovedMidTouchHearsNothingMore) {
    auto piece = child(*scene, "piece");
    listen(*piece, true);
    dispatcher().injectTouchBegan(0, {0, 0});
    // piece still refers to the node, so it falls silent for having left the stage, not for being
    // destroyed.
    piece->removeFromParent();
    dispatcher().injectTouchMoved(0, {1, 1});
    dispatcher().injectTouchEnded(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"piece began"}));
}

TEST_F(EventDispatcherTest, FixedPrioritiesSurroundTheSceneGraph) {
    auto node = child(*scene, "node");
    listen(*node, false);
    auto fixedListener = [this](const std::string& name) {
        auto l = TouchListener::create();
        l->onTouchBegan = [this, name](const Touch&) {
            log.push_back(name);
            return false;
        };
        return l;
    };
    auto late = fixedListener("fixed 5");
    dispatcher().addEventListenerWithFixedPriority(late, 5);
    // The test keeps no reference to this listener or the next, so they stay alive only because
    // the dispatcher holds them.
    dispatcher().addEventListenerWithFixedPriority(fixedListener("fixed -1"), -1);
    dispatcher().addEventListenerWithFixedPriority(fixedListener("fixed -9"), -9);
    dispatcher().injectTouchBegan(0, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"fixed -9", "fixed -1", "node began", "fixed 5"}));

    log.clear();
    dispatcher().removeEventListener(late.get());
    EXPECT_FALSE(late->isRegistered());
    // A new id, because touch 0 was not ended and beginning it again would be taken as a lost
    // touch.
    dispatcher().injectTouchBegan(1, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"fixed -9", "fixed -1", "node began"}));
}

TEST_F(EventDispatcherTest, ListenersDieWithTheirNode) {
    RefPtr<TouchListener> listener;
    {
        auto node = child(*scene, "node");
        // The outer reference keeps the listener alive past its node, so the test can see what is
        // left. The node's last reference goes at the closing brace, and with it the listener's
        // registration and its pointer back to the node.
        listener = listen(*node, true);
        EXPECT_EQ(listener->getNode(), node.get());
        node->removeFromParent();
    }
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(listener->getNode(), nullptr);
    EXPECT_FALSE(dispatcher().injectTouchBegan(0, {0, 0}));
}

TEST_F(EventDispatcherTest, AListenerMovesBetweenNodes) {
    auto a = child(*scene, "a", 1);
    auto b = child(*scene, "b", 2);
    auto listener = listen(*a, false);
    b->addEventListener(listener);
    EXPECT_TRUE(a->getEventListeners().empty());
    EXPECT_EQ(listener->getNode(), b.get());
    // A listener has one place at a time: adding it to b took it from a, and a fixed priority now
    // takes it from b. Otherwise the single touch would be logged more than once.
    dispatcher().addEventListenerWithFixedPriority(listener, 1);
    EXPECT_TRUE(b->getEventListeners().empty());
    dispatcher().injectTouchBegan(0, {0, 0});
    EXPECT_EQ(log.size(), 1u);
}

} // namespace
} // namespace eng
