/*
 * Looks up a static Java method through JNI and hands it back as a move-only owner of the class
 * reference. findStaticMethod goes from environment to class to method and clears a failed step's
 * exception before it returns an empty object. Moving nulls the source, so one object at a time
 * holds the reference and release() deletes it once.
 */
#include "engine/jni/JniStaticMethod.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <utility>

namespace eng {

JniStaticMethod::JniStaticMethod(JNIEnv* env, jclass javaClass, jmethodID method)
    : env_(env), class_(javaClass), method_(method) {}

JniStaticMethod::~JniStaticMethod() {
    release();
}

JniStaticMethod::JniStaticMethod(JniStaticMethod&& other) noexcept
    : env_(std::exchange(other.env_, nullptr)), class_(std::exchange(other.class_, nullptr)),
      method_(std::exchange(other.method_, nullptr)) {}

JniStaticMethod& JniStaticMethod::operator=(JniStaticMethod&& other) noexcept {
    if (this != &other) {
        // The old reference goes first; once overwritten, nothing here could delete it.
        release();
        env_ = std::exchange(other.env_, nullptr);
        class_ = std::exchange(other.class_, nullptr);
        method_ = std::exchange(other.method_, nullptr);
    }
    return *this;
}

void JniStaticMethod::release() {
    // A local reference and its JNIEnv belong to one thread, so the object must be destroyed on
    // the thread that made it.
    if (env_ != nullptr && class_ != nullptr) {
        env_->DeleteLocalRef(class_);
    }
    env_ = nullptr;
    class_ = nullptr;
    method_ = nullptr;
}

JniStaticMethod findStaticMethod(const char* className, const char* methodName,
                                 const char* signature) {
    if (className == nullptr || methodName == nullptr || signature == nullptr) {
        return {};
    }
    JNIEnv* env = getEnv();
    if (env == nullptr) {
        return {};
    }
    // A failed lookup leaves NoClassDefFoundError or NoSuchMethodError pending. A missing class
    // is an expected state (a build without the Java side), so it is logged in one line instead
    // of a stack trace.
    jclass javaClass = env->FindClass(className);
    if (javaClass == nullptr || env->ExceptionCheck()) {
        // Cleared first, because JNI does not allow ordinary calls such as another lookup while an
        // exception is pending.
        env->ExceptionClear();
        if (javaClass != nullptr) {
            env->DeleteLocalRef(javaClass);
        }
        log::warning("JNI: no class %s", className);
        return {};
    }
    jmethodID method = env->GetStaticMethodID(javaClass, methodName, signature);
    if (method == nullptr || env->ExceptionCheck()) {
        env->ExceptionClear();
        env->DeleteLocalRef(javaClass);
        // The parts join as in "java/lang/Math.abs(I)I".
        log::warning("JNI: no static method %s.%s%s", className, methodName, signature);
        return {};
    }
    // The class reference now belongs to the result; a method id needs no deletion.
    return JniStaticMethod(env, javaClass, method);
}

} // namespace eng
