#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace eng {

// Turns the target by an angle in degrees (counter-clockwise) from where it stands.
class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float deltaDegrees);
    RotateBy(float duration, float deltaDegrees);

    void update(float t) override;

protected:
    void onStart() override;

private:
    float start_ = 0.0f;
    float delta_;
};

} // namespace eng
