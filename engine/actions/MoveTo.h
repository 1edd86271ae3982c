#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"

namespace eng {

// Moves the target in a straight line from where it is to a position.
class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float duration, Vec2 position);
    MoveTo(float duration, Vec2 position);

    void update(float t) override;

protected:
    void onStart() override;

private:
    Vec2 start_;
    Vec2 end_;
};

} // namespace eng
