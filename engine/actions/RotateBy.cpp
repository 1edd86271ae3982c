/*
 * Computes the angle afresh from the start angle on every update, so rotations set by others
 * meanwhile are overwritten, unlike in MoveBy.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace eng {

RefPtr<RotateBy> RotateBy::create(float duration, float deltaDegrees) {
    return makeRef<RotateBy>(duration, deltaDegrees);
}

RotateBy::RotateBy(float duration, float deltaDegrees)
    : ActionInterval(duration), delta_(deltaDegrees) {}

void RotateBy::onStart() {
    ActionInterval::onStart();
    start_ = getTarget()->getRotation();
}

void RotateBy::update(float t) {
    if (Node* target = getTarget()) {
        // From 350 with a delta of 20 this ends at 370, unwrapped.
        target->setRotation(lerpTo(start_, start_ + delta_, t));
    }
}

} // namespace eng
