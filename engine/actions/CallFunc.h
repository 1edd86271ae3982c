#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/base/RefPtr.h"

#include <functional>

namespace eng {

// Calls a function once. The function may remove the node that runs the action, or stop its
// actions; the sequence around it then stops there.
class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> function) {
        return makeRef<CallFunc>(std::move(function));
    }
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}

protected:
    void execute() override {
        if (function_) {
            function_();
        }
    }

private:
    std::function<void()> function_;
};

} // namespace eng
