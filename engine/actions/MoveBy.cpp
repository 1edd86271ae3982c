#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace eng {

RefPtr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    return makeRef<MoveBy>(duration, delta);
}

MoveBy::MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}

void MoveBy::onStart() {
    ActionInterval::onStart();
    start_ = getTarget()->getPosition();
    previous_ = start_;
}

void MoveBy::update(float t) {
    if (Node* target = getTarget()) {
        // Whatever moved the target since our last step moves our path along with it.
        const Vec2 current = target->getPosition();
        if (current != previous_) {
            start_ = start_ + (current - previous_);
        }
        previous_ = lerpTo(start_, start_ + delta_, t);
        target->setPosition(previous_);
    }
}

} // namespace eng
