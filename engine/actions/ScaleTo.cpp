/*
 * Scales both axes with one shared progress, each from its own start value to its own end value,
 * so they arrive together.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace eng {

RefPtr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return makeRef<ScaleTo>(duration, scale, scale);
}

RefPtr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeRef<ScaleTo>(duration, scaleX, scaleY);
}

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}

// Read at each start, so a second run begins from the scale the target has then.
void ScaleTo::onStart() {
    ActionInterval::onStart();
    startX_ = getTarget()->getScaleX();
    startY_ = getTarget()->getScaleY();
}

void ScaleTo::update(float t) {
    if (Node* target = getTarget()) {
        target->setScale(lerpTo(startX_, endX_, t), lerpTo(startY_, endY_, t));
    }
}

} // namespace eng
