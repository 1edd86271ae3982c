#include "engine/actions/Spawn.h"

#include <algorithm>

namespace eng {

RefPtr<Spawn> Spawn::create(std::vector<RefPtr<Action>> actions) {
    return makeRef<Spawn>(std::move(actions));
}

Spawn::Spawn(std::vector<RefPtr<Action>> actions) : actions_(std::move(actions)) {
    std::erase(actions_, nullptr);
}

float Spawn::getDuration() const {
    float longest = 0.0f;
    for (const auto& action : actions_) {
        longest = std::max(longest, action->getDuration());
    }
    return longest;
}

void Spawn::onStart() {
    for (const auto& action : actions_) {
        action->startWithTarget(getTarget());
    }
}

float Spawn::onStep(float dt) {
    // Held: a callback in one of them may stop this spawn and so drop its actions.
    const std::vector<RefPtr<Action>> actions = actions_;
    bool allDone = true;
    float left = dt;
    for (const auto& action : actions) {
        if (action->isDone()) {
            continue; // finished in an earlier step
        }
        const float actionLeft = action->step(dt);
        if (isDone()) {
            return 0.0f; // stopped from inside
        }
        if (action->isDone()) {
            left = std::min(left, actionLeft);
        } else {
            allDone = false;
        }
    }
    if (!allDone) {
        return 0.0f;
    }
    finish();
    return left;
}

void Spawn::onStop() {
    for (const auto& action : actions_) {
        action->stop();
    }
}

} // namespace eng
