#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace eng {

// Does nothing for a while: the pause between the steps of a sequence.
class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration) { return makeRef<DelayTime>(duration); }
    explicit DelayTime(float duration) : ActionInterval(duration) {}

    void update(float) override {}
};

} // namespace eng
