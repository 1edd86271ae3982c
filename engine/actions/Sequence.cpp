#include "engine/actions/Sequence.h"

#include <algorithm>

namespace eng {

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<Action>> actions) {
    return makeRef<Sequence>(std::move(actions));
}

Sequence::Sequence(std::vector<RefPtr<Action>> actions) : actions_(std::move(actions)) {
    std::erase(actions_, nullptr);
}

float Sequence::getDuration() const {
    float total = 0.0f;
    for (const auto& action : actions_) {
        total += action->getDuration();
    }
    return total;
}

void Sequence::onStart() {
    current_ = 0;
    currentStarted_ = false;
}

float Sequence::onStep(float dt) {
    float left = dt;
    while (current_ < actions_.size()) {
        // Held: a callback in the step may stop this sequence and so drop its steps.
        const RefPtr<Action> action = actions_[current_];
        if (!currentStarted_) {
            // Each step reads its start values when its turn comes.
            action->startWithTarget(getTarget());
            currentStarted_ = true;
        }
        left = action->step(left);
        if (isDone()) {
            return 0.0f; // stopped from inside the step
        }
        if (!action->isDone()) {
            return 0.0f;
        }
        ++current_;
        currentStarted_ = false;
    }
    finish();
    return left;
}

void Sequence::onStop() {
    if (current_ < actions_.size() && currentStarted_) {
        actions_[current_]->stop();
    }
}

} // namespace eng
