#pragma once

#include "engine/actions/Action.h"

namespace eng {

// An action spread over a duration, described by update(t) for a progress t from 0 to 1.
// The last step always calls update(1), so end values are exact.
class ActionInterval : public Action {
public:
    float getDuration() const override { return duration_; }
    // Seconds since the start.
    double getElapsed() const { return elapsed_; }

    // Puts the target where the action is at progress `t` (0..1). Easing calls it with a
    // curved progress.
    virtual void update(float t) = 0;

protected:
    explicit ActionInterval(float duration);

    // Subclasses that read start values override this and call it first.
    void onStart() override { elapsed_ = 0.0; }
    float onStep(float dt) final;

private:
    float duration_;
    double elapsed_ = 0.0;
};

// `from` + (`to` − `from`) × t, and exactly `to` at t = 1.
template <class T>
T lerpTo(T from, T to, float t) {
    return t >= 1.0f ? to : from + (to - from) * t;
}

} // namespace eng
