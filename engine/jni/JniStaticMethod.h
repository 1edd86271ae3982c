#pragma once

#include "engine/jni/JniEnvironment.h"

#include <jni.h>

#include <optional>

namespace eng {

// A static Java method found for one call on the calling thread: that thread's environment, the
// class (a local reference, deleted with this object) and the method id. Empty when the lookup
// failed. The calls clear any exception the Java side leaves, so the next JNI call is safe.
class JniStaticMethod {
public:
    JniStaticMethod() = default;
    // Takes over the local reference `javaClass`.
    JniStaticMethod(JNIEnv* env, jclass javaClass, jmethodID method);
    ~JniStaticMethod();

    JniStaticMethod(JniStaticMethod&& other) noexcept;
    JniStaticMethod& operator=(JniStaticMethod&& other) noexcept;
    JniStaticMethod(const JniStaticMethod&) = delete;
    JniStaticMethod& operator=(const JniStaticMethod&) = delete;

    explicit operator bool() const { return method_ != nullptr; }

    JNIEnv* env() const { return env_; }
    jclass javaClass() const { return class_; }
    jmethodID method() const { return method_; }

    // Calls a method returning void with JNI-typed arguments in the order of its signature.
    // False when the method is empty or threw.
    template <typename... Args>
    [[nodiscard]] bool callVoid(Args... args) const {
        if (!*this) {
            return false;
        }
        env_->CallStaticVoidMethod(class_, method_, args...);
        return !clearPendingException(env_);
    }

    // Calls a method returning int; nothing when the method is empty or threw.
    template <typename... Args>
    [[nodiscard]] std::optional<jint> callInt(Args... args) const {
        if (!*this) {
            return std::nullopt;
        }
        const jint result = env_->CallStaticIntMethod(class_, method_, args...);
        if (clearPendingException(env_)) {
            return std::nullopt;
        }
        return result;
    }

private:
    void release();

    JNIEnv* env_ = nullptr;
    jclass class_ = nullptr;
    jmethodID method_ = nullptr;
};

// Looks up the class (slash-separated path, e.g. "java/lang/String") and its static method by
// name and JNI signature. Empty when there is no VM or either is missing; the VM's error is
// then cleared and a line logged.
[[nodiscard]] JniStaticMethod findStaticMethod(const char* className, const char* methodName,
                                               const char* signature);

} // namespace eng
