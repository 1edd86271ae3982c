#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace eng {

// Turns the target from its current rotation to an angle in degrees (counter-clockwise),
// linearly and without wrapping: from 350 to 10 it turns back through 180.
class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float duration, float degrees);
    RotateTo(float duration, float degrees);

    void update(float t) override;

protected:
    void onStart() override;

private:
    float start_ = 0.0f;
    float end_;
};

} // namespace eng
