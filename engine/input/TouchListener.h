#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"

#include <functional>

namespace eng {

class Touch;

// One-at-a-time touch handling. onTouchBegan answers whether the listener claims the touch;
// only a claimer hears how that touch moves, ends or is cancelled. A swallowing claimer also
// keeps the listeners below it from seeing the touch begin.
class TouchListener : public EventListener {
public:
    static RefPtr<TouchListener> create() { return makeRef<TouchListener>(); }
    TouchListener() : EventListener(Kind::TouchOneByOne) {}

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    // No began handler: the listener claims nothing.
    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;

private:
    bool swallow_ = false;
};

} // namespace eng
