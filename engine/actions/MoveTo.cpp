/*
 * Each update sets a position computed from the start point read in onStart, so moves made by
 * others in the meantime are overwritten.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace eng {

RefPtr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    return makeRef<MoveTo>(duration, position);
}

MoveTo::MoveTo(float duration, Vec2 position) : ActionInterval(duration), end_(position) {}

void MoveTo::onStart() {
    ActionInterval::onStart();
    start_ = getTarget()->getPosition();
}

void MoveTo::update(float t) {
    if (Node* target = getTarget()) {
        target->setPosition(lerpTo(start_, end_, t));
    }
}

} // namespace eng
