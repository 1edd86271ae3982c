/*
 * Holds the process-wide VM pointer and gives each thread its JNI environment. Once setJavaVM has
 * stored the VM, getEnv asks it for the environment and attaches the thread if necessary; the
 * thread-local tAttachment then detaches it at thread exit.
 */
#include "engine/jni/JniEnvironment.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <atomic>

namespace eng {

namespace {

std::atomic<JavaVM*> gJavaVm{nullptr};

// A thread that getEnv attached must leave the VM before it ends, or the VM keeps its Java
// thread object for ever and cannot shut down.
struct ThreadAttachment {
    JavaVM* vm = nullptr;

    ~ThreadAttachment() {
        // If setJavaVM has replaced or cleared the VM since, the remembered pointer may be stale
        // and is not used.
        if (vm != nullptr && vm == gJavaVm.load()) {
            vm->DetachCurrentThread();
        }
    }
};

thread_local ThreadAttachment tAttachment;

JNIEnv* attachCurrentThread(JavaVM* vm) {
    JNIEnv* env = nullptr;
#if defined(__ANDROID__)
    // Android's jni.h declares this parameter as JNIEnv**, the JDK's as void**.
    const jint status = vm->AttachCurrentThread(&env, nullptr);
#else
    const jint status = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
    if (status != JNI_OK || env == nullptr) {
        log::warning("JNI: cannot attach the thread to the VM (%d)", static_cast<int>(status));
        return nullptr;
    }
    // Set only for threads attached here. Java's own threads get JNI_OK in getEnv and are never
    // detached by this code.
    tAttachment.vm = vm;
    return env;
}

} // namespace

void setJavaVM(JavaVM* vm) {
    gJavaVm.store(vm);
}

JavaVM* javaVM() {
    return gJavaVm.load();
}

JNIEnv* getEnv() {
    JavaVM* vm = gJavaVm.load();
    if (vm == nullptr) {
        return nullptr;
    }
    void* env = nullptr;
    const jint status = vm->GetEnv(&env, kJniVersion);
    if (status == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    if (status == JNI_EDETACHED) {
        return attachCurrentThread(vm);
    }
    log::warning("JNI: the VM gives no environment (%d)", static_cast<int>(status));
    return nullptr;
}

bool clearPendingException(JNIEnv* env) {
    if (env == nullptr || !env->ExceptionCheck()) {
        return false;
    }
#ifndef NDEBUG
    // Must come before the clear, which leaves nothing to print.
    env->ExceptionDescribe();
#endif
    env->ExceptionClear();
    return true;
}

} // namespace eng
