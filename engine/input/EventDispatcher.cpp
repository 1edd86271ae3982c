/*
 * Keeps the fixed-priority listeners sorted, walks the scene for the listeners on nodes, and runs
 * the handlers of both for each injected touch or key. A touch going down or a key builds one
 * ordered candidate list with collect and checks each candidate again just before calling it;
 * whoever claims a touch is recorded in touches_. Moves, ends and cancels do not search the scene:
 * deliver goes straight to the recorded claimers, so an id without a claimed touch is ignored.
 * Handlers may change the scene, the listeners or the touches while they run, so the loops that
 * call them work on copies.
 */
#include "engine/input/EventDispatcher.h"

#include "engine/input/KeyboardListener.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace eng {

namespace {

// Needs every ancestor visible, so a visible button under a hidden panel is not shown.
// collectFromTree has already established this on its way down; it is asked again at delivery
// because an earlier handler may have hidden something.
bool isShownOnStage(const Node& node) {
    if (!node.isRunning()) {
        return false;
    }
    for (const Node* n = &node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

} // namespace

// Listeners are reference counted and can outlive the dispatcher. Clearing fixedOwner_ keeps a
// later registration or removal from following a pointer to a destroyed dispatcher.
EventDispatcher::~EventDispatcher() {
    for (const auto& listener : fixed_) {
        listener->registered_ = false;
        listener->fixedOwner_ = nullptr;
    }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(RefPtr<EventListener> listener,
                                                             Node* node) {
    if (node != nullptr) {
        node->addEventListener(std::move(listener));
    }
}

void EventDispatcher::addEventListenerWithFixedPriority(RefPtr<EventListener> listener,
                                                        int priority) {
    if (!listener) {
        return;
    }
    // A listener has one home at a time, so it first leaves its node or the dispatcher that holds
    // it, which may be this one. Registering it again thus moves it to the new priority instead of
    // listing it twice. The by-value parameter keeps it alive in between.
    if (Node* node = listener->getNode()) {
        node->removeEventListener(listener.get());
    } else if (listener->fixedOwner_ != nullptr) {
        listener->fixedOwner_->removeEventListener(listener.get());
    }
    listener->registered_ = true;
    listener->fixedOwner_ = this;
    listener->fixedPriority_ = priority;
    // Finds the first entry with a greater priority, so equal priorities stay in the order they
    // were added: with 0, 5, 5, 9 in the list, a new 5 goes in just before the 9.
    const auto at = std::upper_bound(
        fixed_.begin(), fixed_.end(), priority,
        [](int p, const RefPtr<EventListener>& l) { return p < l->fixedPriority_; });
    fixed_.insert(at, std::move(listener));
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr || !listener->isRegistered()) {
        return;
    }
    if (Node* node = listener->getNode()) {
        node->removeEventListener(listener);
        return;
    }
    // A listener registered with another dispatcher is left alone; its entry is not in this
    // fixed_.
    if (listener->fixedOwner_ != this) {
        return;
    }
    const auto it = std::find(fixed_.begin(), fixed_.end(), listener);
    if (it != fixed_.end()) {
        // The fields are reset before the erase because fixed_ may hold the last reference, and
        // the erase would then destroy the listener.
        listener->registered_ = false;
        listener->fixedOwner_ = nullptr;
        fixed_.erase(it);
    }
}

void EventDispatcher::setSceneRoot(Node* root) {
    root_ = RefPtr<Node>(root);
}

// Asked right before a handler runs, since handlers called earlier may have disabled or removed
// the listener. Visibility is not part of it: a claimer whose node is hidden in mid-touch still
// hears the touch move and end.
bool EventDispatcher::canDeliver(const EventListener& listener) {
    if (!listener.isRegistered() || !listener.isEnabled()) {
        return false;
    }
    const Node* node = listener.getNode();
    return node == nullptr || node->isRunning();
}

void EventDispatcher::collectFromTree(Node* node, EventListener::Kind kind,
                                      std::vector<Candidate>& out) const {
    if (!node->isVisible()) {
        return; // not drawn, so not touched either
    }
    // Draw order: children below zero, the node, the other children. Reversed afterwards.
    const auto& children = node->getChildren();
    // The split at zero relies on the children being sorted by z order. Children at -1, 0 and 2
    // give the list -1, node, 0, 2, which the reversal in collect turns into 2, 0, node, -1.
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectFromTree(children[i].get(), kind, out);
    }
    const auto& listeners = node->getEventListeners();
    // Pushed backwards so that, after the reversal, a node's listeners keep the order in
    // which they were added.
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
        if ((*it)->getKind() == kind) {
            out.push_back({*it, RefPtr<Node>(node)});
        }
    }
    for (; i < children.size(); ++i) {
        collectFromTree(children[i].get(), kind, out);
    }
}

std::vector<EventDispatcher::Candidate> EventDispatcher::collect(EventListener::Kind kind) const {
    std::vector<Candidate> out;
    for (const auto& l : fixed_) {
        if (l->fixedPriority_ < 0 && l->getKind() == kind) {
            out.push_back({l, nullptr});
        }
    }
    // Only the scene's part is reversed; the fixed listeners are already in calling order. Fixed
    // priorities -2 and 0 around nodes drawn A then B give -2, B, A, 0.
    const std::size_t sceneStart = out.size();
    if (root_ && root_->isRunning()) {
        collectFromTree(root_.get(), kind, out);
    }
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(sceneStart), out.end());
    for (const auto& l : fixed_) {
        if (l->fixedPriority_ >= 0 && l->getKind() == kind) {
            out.push_back({l, nullptr});
        }
    }
    return out;
}

void EventDispatcher::cancelAllTouches() {
    // Cancelling may start new touches from inside a handler; those stay.
    std::vector<ActiveTouch> touches = std::move(touches_);
    touches_.clear();
    for (const ActiveTouch& active : touches) {
        for (const auto& listener : active.claimers) {
            if (!canDeliver(*listener)) {
                continue;
            }
            auto& touchListener = static_cast<TouchListener&>(*listener);
            // A handler may remove its own node from the scene; this reference keeps the node
            // alive until the handler returns. It is null for a fixed priority.
            const RefPtr<Node> keepAlive(listener->getNode());
            if (touchListener.onTouchCancelled) {
                touchListener.onTouchCancelled(active.touch);
            }
        }
    }
}

bool EventDispatcher::injectTouchBegan(int id, Vec2 location, Touch::Source source) {
    if (blocked_) {
        return false;
    }
    // Without this, touches_ would hold two entries with the same id, and deliver would find only
    // the first.
    if (isTouchActive(id)) {
        // The end of the earlier touch with this id was lost: close it first.
        injectTouchCancelled(id, location);
    }
    const Touch touch(id, location, source);
    std::vector<RefPtr<EventListener>> claimers;
    for (const Candidate& candidate : collect(EventListener::Kind::TouchOneByOne)) {
        const EventListener& listener = *candidate.listener;
        // A listener moved to another node since the snapshot no longer belongs at this place in
        // the order, so it is skipped even though it is still registered.
        if (!canDeliver(listener) ||
            (candidate.node &&
             (listener.getNode() != candidate.node.get() || !isShownOnStage(*candidate.node)))) {
            continue;
        }
        auto& touchListener = static_cast<TouchListener&>(*candidate.listener);
        if (!touchListener.onTouchBegan || !touchListener.onTouchBegan(touch)) {
            continue;
        }
        claimers.push_back(candidate.listener);
        if (touchListener.isSwallowTouches()) {
            break;
        }
    }
    // An unclaimed touch is not recorded, so its later moves and end find nothing in deliver.
    if (claimers.empty()) {
        return false;
    }
    touches_.push_back({touch, std::move(claimers)});
    return true;
}

void EventDispatcher::deliver(int id, Vec2 location, Phase phase) {
    const auto it = std::find_if(touches_.begin(), touches_.end(),
                                 [id](const ActiveTouch& t) { return t.touch.getId() == id; });
    if (it == touches_.end()) {
        return;
    }
    // Moving before copying gives the handlers both positions: a touch at (10, 10) moved to (13,
    // 14) reports a delta of (3, 4).
    it->touch.moveTo(location);
    // Copies: handlers may start or end touches.
    const Touch touch = it->touch;
    const std::vector<RefPtr<EventListener>> claimers = it->claimers;
    // A finished touch is erased before its handlers run, so they see it as inactive and can begin
    // a new one with the same id. The erase invalidates `it`; only the copies are used from here
    // on.
    if (phase != Phase::Moved) {
        touches_.erase(it);
    }
    // A disabled claimer misses this event but stays recorded, so it hears later moves if it is
    // enabled again.
    for (const auto& listener : claimers) {
        if (!canDeliver(*listener)) {
            continue;
        }
        const RefPtr<Node> keepAlive(listener->getNode());
        auto& touchListener = static_cast<TouchListener&>(*listener);
        const auto& handler = phase == Phase::Moved   ? touchListener.onTouchMoved
                              : phase == Phase::Ended ? touchListener.onTouchEnded
                                                      : touchListener.onTouchCancelled;
        if (handler) {
            handler(touch);
        }
    }
}

void EventDispatcher::injectTouchMoved(int id, Vec2 location) {
    if (!blocked_) {
        deliver(id, location, Phase::Moved);
    }
}

void EventDispatcher::injectTouchEnded(int id, Vec2 location) {
    if (!blocked_) {
        deliver(id, location, Phase::Ended);
    }
}

// Blocking drops ends and cancels too, so a touch claimed earlier stays in touches_ until
// something closes it after the block, or cancelAllTouches does.
void EventDispatcher::injectTouchCancelled(int id, Vec2 location) {
    if (!blocked_) {
        deliver(id, location, Phase::Cancelled);
    }
}

void EventDispatcher::deliverKey(KeyCode key, bool pressed) {
    if (blocked_) {
        return;
    }
    for (const Candidate& candidate : collect(EventListener::Kind::Keyboard)) {
        const EventListener& listener = *candidate.listener;
        if (!canDeliver(listener) ||
            (candidate.node && listener.getNode() != candidate.node.get())) {
            continue;
        }
        auto& keyboardListener = static_cast<KeyboardListener&>(*candidate.listener);
        const auto& handler =
            pressed ? keyboardListener.onKeyPressed : keyboardListener.onKeyReleased;
        if (handler) {
            handler(key);
        }
    }
}

void EventDispatcher::injectKeyPressed(KeyCode key) {
    deliverKey(key, true);
}

void EventDispatcher::injectKeyReleased(KeyCode key) {
    deliverKey(key, false);
}

bool EventDispatcher::isTouchActive(int id) const {
    return std::any_of(touches_.begin(), touches_.end(),
                       [id](const ActiveTouch& t) { return t.touch.getId() == id; });
}

} // namespace eng
