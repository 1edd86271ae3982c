#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <utility>

namespace eng {

// Owning pointer to a RefCounted object (intrusive count). Copies share the object; it is
// deleted when the last RefPtr lets go. Make objects with makeRef<T>(...).
template <class T>
class RefPtr {
public:
    RefPtr() noexcept = default;
    RefPtr(std::nullptr_t) noexcept {}
    // Explicit: taking over a raw pointer is a decision (never pass an object on the stack).
    explicit RefPtr(T* object) noexcept : ptr_(object) { acquire(); }

    RefPtr(const RefPtr& other) noexcept : ptr_(other.ptr_) { acquire(); }
    RefPtr(RefPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}

    template <class U>
    requires std::convertible_to<U*, T*> RefPtr(const RefPtr<U>& other)
    noexcept : ptr_(other.get()) { acquire(); }

    template <class U>
    requires std::convertible_to<U*, T*> RefPtr(RefPtr<U>&& other)
    noexcept : ptr_(other.detach()) {}

    ~RefPtr() { drop(); }

    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(ptr_, other.ptr_);
        return *this;
    }

    void reset() noexcept { RefPtr().swap(*this); }
    void swap(RefPtr& other) noexcept { std::swap(ptr_, other.ptr_); }

    // Gives up ownership without releasing; the caller now holds the reference.
    [[nodiscard]] T* detach() noexcept { return std::exchange(ptr_, nullptr); }

    T* get() const noexcept { return ptr_; }
    T* operator->() const noexcept { return ptr_; }
    T& operator*() const noexcept { return *ptr_; }
    explicit operator bool() const noexcept { return ptr_ != nullptr; }

    template <class U>
    bool operator==(const RefPtr<U>& other) const noexcept {
        return ptr_ == other.get();
    }
    bool operator==(const T* other) const noexcept { return ptr_ == other; }
    bool operator==(std::nullptr_t) const noexcept { return ptr_ == nullptr; }

private:
    void acquire() noexcept {
        if (ptr_ != nullptr) {
            ptr_->retain();
        }
    }
    void drop() noexcept {
        // Cleared before the release so that a destructor reaching back here sees null.
        if (T* old = std::exchange(ptr_, nullptr)) {
            old->release();
        }
    }

    T* ptr_ = nullptr;
};

template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

// A RefPtr of the derived type if `object` is one, else null.
template <class T, class U>
RefPtr<T> dynamicRefCast(const RefPtr<U>& object) {
    return RefPtr<T>(dynamic_cast<T*>(object.get()));
}

} // namespace eng

template <class T>
struct std::hash<eng::RefPtr<T>> {
    std::size_t operator()(const eng::RefPtr<T>& p) const noexcept {
        return std::hash<T*>()(p.get());
    }
};
