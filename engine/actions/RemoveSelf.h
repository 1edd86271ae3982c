#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/base/RefPtr.h"

namespace eng {

// Takes the target out of its parent (the usual last step of a one-off effect).
class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create() { return makeRef<RemoveSelf>(); }

protected:
    void execute() override;
};

} // namespace eng
