/*
 * Drives an inner timed action along a curve: the wrapper keeps the clock, and each update passes
 * the eased progress straight to the inner action's update. The inner action starts and stops with
 * the wrapper but is not stepped here, so its own elapsed time stays at 0.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>
#include <numbers>

namespace eng {

// The base is initialised first, so the duration is read before the pointer is moved away.
ActionEase::ActionEase(RefPtr<ActionInterval> inner)
    : ActionInterval(inner ? inner->getDuration() : 0.0f), inner_(std::move(inner)) {}

void ActionEase::onStart() {
    ActionInterval::onStart();
    if (inner_) {
        inner_->startWithTarget(getTarget());
    }
}

void ActionEase::update(float t) {
    if (inner_) {
        inner_->update(ease(t));
    }
}

void ActionEase::onStop() {
    if (inner_) {
        inner_->stop();
    }
}

// Every curve is pinned at both ends: cos(π/2) and 2^−10 are not exactly what the end needs.
float EaseSineIn::curve(float t) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return static_cast<float>(1.0 - std::cos(t * std::numbers::pi / 2.0));
}

float EaseSineOut::curve(float t) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return static_cast<float>(std::sin(t * std::numbers::pi / 2.0));
}

float EaseExponentialOut::curve(float t) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    // At t = 0.5 this is 1 − 2^−5, about 0.969.
    return static_cast<float>(1.0 - std::pow(2.0, -10.0 * t));
}

} // namespace eng
