#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace eng {

// Runs a timed action with its progress bent by a curve; same duration, same end values
// (every curve gives exactly 1 at the end).
class ActionEase : public ActionInterval {
public:
    void update(float t) override;
    ActionInterval* getInner() const { return inner_.get(); }

    // The curve: progress 0..1 in, eased progress out.
    virtual float ease(float t) const = 0;

protected:
    explicit ActionEase(RefPtr<ActionInterval> inner);

    void onStart() override;
    void onStop() override;

private:
    RefPtr<ActionInterval> inner_;
};

// Starts slowly: 1 − cos(t·π/2).
class EaseSineIn : public ActionEase {
public:
    static RefPtr<EaseSineIn> create(RefPtr<ActionInterval> inner) {
        return makeRef<EaseSineIn>(std::move(inner));
    }
    explicit EaseSineIn(RefPtr<ActionInterval> inner) : ActionEase(std::move(inner)) {}

    static float curve(float t);
    float ease(float t) const override { return curve(t); }
};

// Ends slowly: sin(t·π/2).
class EaseSineOut : public ActionEase {
public:
    static RefPtr<EaseSineOut> create(RefPtr<ActionInterval> inner) {
        return makeRef<EaseSineOut>(std::move(inner));
    }
    explicit EaseSineOut(RefPtr<ActionInterval> inner) : ActionEase(std::move(inner)) {}

    static float curve(float t);
    float ease(float t) const override { return curve(t); }
};

// Fast start, long settling: 1 − 2^(−10t), and 1 at t = 1.
class EaseExponentialOut : public ActionEase {
public:
    static RefPtr<EaseExponentialOut> create(RefPtr<ActionInterval> inner) {
        return makeRef<EaseExponentialOut>(std::move(inner));
    }
    explicit EaseExponentialOut(RefPtr<ActionInterval> inner) : ActionEase(std::move(inner)) {}

    static float curve(float t);
    float ease(float t) const override { return curve(t); }
};

} // namespace eng
