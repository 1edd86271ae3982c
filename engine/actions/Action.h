#pragma once

#include "engine/base/RefCounted.h"

namespace eng {

class Node;

// A step object that changes a node over time. One contract: step(dt) advances the action and
// returns the part of dt it did not use, so a sequence hands the rest of a frame to its next
// step and timings add up exactly on a fixed clock.
//
// Actions are run by a node (Node::runAction), which steps its actions once per frame while
// it is running. An action object runs on one node at a time; it can be run again later and
// then starts over.
class Action : public RefCounted {
public:
    static constexpr int kNoTag = -1;

    // Binds the action to `target` and reads its start values there.
    void startWithTarget(Node* target);

    // Advances by `dt` seconds. Returns the unused time: more than zero only when the action
    // finishes within this step. A finished, stopped or unbound action uses nothing. The target
    // is kept alive during the step, so an action may remove its own node.
    float step(float dt);

    bool isDone() const { return done_; }
    // Ends the action where it stands (no jump to the end values) and unbinds it.
    void stop();

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // Seconds from start to end; 0 for instant actions.
    virtual float getDuration() const = 0;

protected:
    Action() = default;

    // The target is bound; read start values here.
    virtual void onStart() {}
    // The body of step(): dt is not negative. Call finish() when done; return the unused time.
    virtual float onStep(float dt) = 0;
    // Stopped before the end (or the target died): let go of inner actions.
    virtual void onStop() {}

    void finish() { done_ = true; }

private:
    friend class Node;
    // The target is being destroyed.
    void detachTarget();

    Node* target_ = nullptr;
    bool done_ = false;
    int tag_ = kNoTag;
};

} // namespace eng
