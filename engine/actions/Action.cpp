#include "engine/actions/Action.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
    done_ = target == nullptr;
    if (target_ != nullptr) {
        onStart();
    }
}

float Action::step(float dt) {
    if (done_ || target_ == nullptr) {
        return dt;
    }
    // The action may remove its node, and with it the node's reference to this action. The
    // node goes first, then the action, once the step is over.
    const RefPtr<Action> self(this);
    const RefPtr<Node> target(target_);
    return onStep(std::max(0.0f, dt));
}

void Action::stop() {
    if (target_ == nullptr && done_) {
        return;
    }
    target_ = nullptr;
    done_ = true;
    onStop();
}

void Action::detachTarget() {
    stop();
}

} // namespace eng
