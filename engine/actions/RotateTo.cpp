/*
 * Sets the angle on a straight line from the rotation read at the start to a fixed end angle, so a
 * repeated run starts anew but ends alike.
 */
#include "engine/actions/RotateTo.h"

#include "engine/scene/Node.h"

namespace eng {

RefPtr<RotateTo> RotateTo::create(float duration, float degrees) {
    return makeRef<RotateTo>(duration, degrees);
}

RotateTo::RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}

void RotateTo::onStart() {
    ActionInterval::onStart();
    start_ = getTarget()->getRotation();
}

void RotateTo::update(float t) {
    if (Node* target = getTarget()) {
        target->setRotation(lerpTo(start_, end_, t));
    }
}

} // namespace eng
