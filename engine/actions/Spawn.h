#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

#include <vector>

namespace eng {

// Runs actions together; done when the longest is. What it leaves over of the final step is
// what the longest action left.
class Spawn : public Action {
public:
    // Null entries are skipped.
    static RefPtr<Spawn> create(std::vector<RefPtr<Action>> actions);
    explicit Spawn(std::vector<RefPtr<Action>> actions);

    float getDuration() const override;

protected:
    void onStart() override;
    float onStep(float dt) override;
    void onStop() override;

private:
    std::vector<RefPtr<Action>> actions_;
};

} // namespace eng
