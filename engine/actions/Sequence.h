#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

#include <cstddef>
#include <vector>

namespace eng {

// Runs actions one after the other. Each step starts when the one before ends and gets the
// time that one left over, so the whole takes exactly the sum of the durations.
class Sequence : public Action {
public:
    // Null entries are skipped.
    static RefPtr<Sequence> create(std::vector<RefPtr<Action>> actions);
    explicit Sequence(std::vector<RefPtr<Action>> actions);

    float getDuration() const override;

protected:
    void onStart() override;
    float onStep(float dt) override;
    void onStop() override;

private:
    std::vector<RefPtr<Action>> actions_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

} // namespace eng
