/*
 * Fades in float between the opacity read at the start and the end value, and rounds only when
 * setting it.
 */
#include "engine/actions/FadeTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace eng {

RefPtr<FadeTo> FadeTo::create(float duration, std::uint8_t opacity) {
    return makeRef<FadeTo>(duration, opacity);
}

FadeTo::FadeTo(float duration, std::uint8_t opacity)
    : ActionInterval(duration), end_(static_cast<float>(opacity)) {}

void FadeTo::onStart() {
    ActionInterval::onStart();
    start_ = static_cast<float>(getTarget()->getOpacity());
}

void FadeTo::update(float t) {
    if (Node* target = getTarget()) {
        // From 255 to 0 at t = 0.5 this is 127.5, set as 128.
        target->setOpacity(static_cast<std::uint8_t>(std::lround(lerpTo(start_, end_, t))));
    }
}

} // namespace eng
