#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec2.h"

#include <cstddef>
#include <vector>

namespace eng {

class Node;

// Delivers touches and keys to listeners. Listeners attached to nodes are asked in reverse
// draw order of the scene root (what is drawn on top first); those of nodes that are not
// running or not visible (themselves or an ancestor) are skipped. Listeners with a fixed
// priority come before the nodes' listeners if the priority is negative, after them
// otherwise, lower numbers first.
//
// Delivery works on a snapshot: a listener removed meanwhile, or whose node was removed,
// is skipped; nodes are kept alive while their handlers run.
//
// The inject functions are the way in, for the window's event translation and for tests.
class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The same as node->addEventListener(listener).
    void addEventListenerWithSceneGraphPriority(RefPtr<EventListener> listener, Node* node);
    void addEventListenerWithFixedPriority(RefPtr<EventListener> listener, int priority);
    // Either kind; a listener that is not registered is ignored.
    void removeEventListener(EventListener* listener);

    // Where node listeners are looked for: the running scene. Null: none.
    void setSceneRoot(Node* root);
    Node* getSceneRoot() const { return root_.get(); }

    // While blocked (a scene transition runs), every event is dropped.
    void setInputBlocked(bool blocked) { blocked_ = blocked; }
    bool isInputBlocked() const { return blocked_; }

    // Tells every claimer that its touch is cancelled and forgets all touches.
    void cancelAllTouches();

    // Touch `id` goes down at a point in design units. True if some listener claimed it.
    // The touch keeps its source (a finger unless told otherwise) until it ends.
    bool injectTouchBegan(int id, Vec2 location, Touch::Source source = Touch::Source::Finger);
    void injectTouchMoved(int id, Vec2 location);
    void injectTouchEnded(int id, Vec2 location);
    void injectTouchCancelled(int id, Vec2 location);
    void injectKeyPressed(KeyCode key);
    void injectKeyReleased(KeyCode key);

    // A touch that went down, was claimed and has not ended.
    bool isTouchActive(int id) const;
    std::size_t getActiveTouchCount() const { return touches_.size(); }

private:
    struct Candidate {
        RefPtr<EventListener> listener;
        RefPtr<Node> node; // held while its handlers run; null for fixed priority
    };
    struct ActiveTouch {
        Touch touch;
        std::vector<RefPtr<EventListener>> claimers;
    };
    enum class Phase { Moved, Ended, Cancelled };

    std::vector<Candidate> collect(EventListener::Kind kind) const;
    void collectFromTree(Node* node, EventListener::Kind kind, std::vector<Candidate>& out) const;
    static bool canDeliver(const EventListener& listener);
    void deliver(int id, Vec2 location, Phase phase);
    void deliverKey(KeyCode key, bool pressed);

    RefPtr<Node> root_;
    std::vector<RefPtr<EventListener>> fixed_; // sorted by priority, stable
    std::vector<ActiveTouch> touches_;
    bool blocked_ = false;
};

} // namespace eng
