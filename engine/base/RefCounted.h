#pragma once

#include <cassert>

namespace eng {

// Base of objects shared through RefPtr: scene nodes, actions, event listeners. The count lives
// in the object, so `RefPtr<T>(this)` is how a member function keeps its object alive while it
// calls out to code that may drop the last other reference (a node removing itself from its
// parent inside its own callback).
class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    void retain() const noexcept { ++count_; }

    // Deletes the object when the last reference goes.
    void release() const noexcept {
        assert(count_ > 0);
        if (--count_ == 0) {
            delete this;
        }
    }

    int referenceCount() const noexcept { return count_; }

protected:
    // A new object has no references: the first RefPtr takes it over.
    RefCounted() = default;
    virtual ~RefCounted() = default;

private:
    mutable int count_ = 0;
};

} // namespace eng
