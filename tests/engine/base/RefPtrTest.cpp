/*
 * Follows the reference count of small counted objects through copies, moves, casts, resets and
 * detaching. The objects add to a counter in the test when they are destroyed, which shows both
 * that they die and when. The last test destroys an object's only outside reference from inside
 * one of its own methods.
 */
#include "engine/base/RefPtr.h"

#include "engine/base/RefCounted.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace eng {
namespace {

class Tracked : public RefCounted {
public:
    explicit Tracked(int& destroyed) : destroyed_(destroyed) {}
    ~Tracked() override { ++destroyed_; }

private:
    // Refers to a local of the test, which has to outlive the objects, since the destructor writes
    // to it.
    int& destroyed_;
};

class Derived : public Tracked {
public:
    using Tracked::Tracked;
};

TEST(RefPtrTest, ObjectLivesAsLongAsTheLastReference) {
    int destroyed = 0;
    RefPtr<Tracked> a = makeRef<Tracked>(destroyed);
    EXPECT_EQ(a->referenceCount(), 1);
    {
        RefPtr<Tracked> b = a;
        RefPtr<Tracked> c;
        c = b;
        EXPECT_EQ(a->referenceCount(), 3);
        // The move hands over c's reference without adding one, so the count stays at 3: a, b and
        // d.
        RefPtr<Tracked> d = std::move(c);
        EXPECT_EQ(c, nullptr);
        EXPECT_EQ(a->referenceCount(), 3);
    }
    EXPECT_EQ(a->referenceCount(), 1);
    EXPECT_EQ(destroyed, 0);
    RefPtr<Tracked>& same = a;
    a = same; // self-assignment keeps it
    EXPECT_EQ(destroyed, 0);
    a.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(RefPtrTest, ConvertsToBaseAndCastsBack) {
    int destroyed = 0;
    RefPtr<Derived> derived = makeRef<Derived>(destroyed);
    RefPtr<Tracked> base = derived;
    EXPECT_EQ(base.get(), derived.get());
    EXPECT_EQ(base->referenceCount(), 2);
    EXPECT_EQ(dynamicRefCast<Derived>(base), derived);

    RefPtr<Tracked> plain = makeRef<Tracked>(destroyed);
    // A failed cast gives a null pointer and leaves the source as it was.
    EXPECT_EQ(dynamicRefCast<Derived>(plain), nullptr);

    derived.reset();
    base.reset();
    plain.reset();
    EXPECT_EQ(destroyed, 2);
}

TEST(RefPtrTest, DetachHandsTheReferenceOver) {
    int destroyed = 0;
    RefPtr<Tracked> a = makeRef<Tracked>(destroyed);
    Tracked* raw = a.detach();
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(raw->referenceCount(), 1);
    // After detach no RefPtr owns the object, so this call has to give up the last reference by
    // hand.
    raw->release();
    EXPECT_EQ(destroyed, 1);
}

// The pattern the scene graph relies on: an object that calls out while holding itself.
class SelfRemoving : public RefCounted {
public:
    std::function<void()> callOut;
    int value = 7;

    int run() {
        const RefPtr<SelfRemoving> self(this);
        callOut();    // drops the only other reference
        return value; // still valid: `self` holds it until the return
    }
};

TEST(RefPtrTest, HoldingThisKeepsTheObjectThroughACallOut) {
    RefPtr<SelfRemoving> owner = makeRef<SelfRemoving>();
    // The lambda lives inside the object it lets go of. The `self` reference in run keeps both the
    // object and this running function alive until run returns, after which raw dangles.
    owner->callOut = [&owner] { owner.reset(); };
    SelfRemoving* raw = owner.get();
    EXPECT_EQ(raw->run(), 7);
    EXPECT_EQ(owner, nullptr);
}

} // namespace
} // namespace eng
