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
}

void MoveBy::update(float t) {
    if (Node* target = getTarget()) {
        target->setPosition(lerpTo(start_, start_ + delta_, t));
    }
}

} // namespace eng
