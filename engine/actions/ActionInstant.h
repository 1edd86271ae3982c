#pragma once

#include "engine/actions/Action.h"

namespace eng {

// An action that does its work at once on its first step and passes the whole step on.
class ActionInstant : public Action {
public:
    float getDuration() const override { return 0.0f; }

protected:
    ActionInstant() = default;

    virtual void execute() = 0;
    float onStep(float dt) final {
        execute();
        finish();
        return dt;
    }
};

} // namespace eng
