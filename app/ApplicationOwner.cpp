/*
 * Keeps the entry object in a single function-local static, which replacing, reading and resetting
 * all reach through slot().
 */
#include "app/ApplicationOwner.h"

#include <utility>

namespace {

std::unique_ptr<eng::Application>& slot() {
    // Built on first use, so it does not depend on static initialisation order.
    static std::unique_ptr<eng::Application> application;
    return application;
}

} // namespace

void ApplicationOwner::replace(std::unique_ptr<eng::Application> application) {
    const std::unique_ptr<eng::Application> previous =
        std::exchange(slot(), std::move(application));
}

eng::Application* ApplicationOwner::current() {
    return slot().get();
}

void ApplicationOwner::reset() {
    replace(nullptr);
}
