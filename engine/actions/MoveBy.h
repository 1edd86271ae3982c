#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"

namespace eng {

// Moves the target by an offset from where it is when the action starts. Moves made by
// anyone else meanwhile (another MoveBy, a shake) are kept: two MoveBy actions running on
// one node together move it by the sum of their offsets.
class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, Vec2 delta);
    MoveBy(float duration, Vec2 delta);

    void update(float t) override;

protected:
    void onStart() override;

private:
    Vec2 start_;
    Vec2 previous_; // where this action last put the target
    Vec2 delta_;
};

} // namespace eng
