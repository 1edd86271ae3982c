#pragma once

#include <jni.h>

namespace eng {

// The JNI version the game asks of the VM (the oldest one Android supports).
inline constexpr jint kJniVersion = JNI_VERSION_1_6;

// Keeps the Java VM that loaded the game library; the native start hook sets it. Without a VM
// (the desktop, most tests) every Java lookup fails quietly.
void setJavaVM(JavaVM* vm);
JavaVM* javaVM();

// The JNI environment of the calling thread, attaching the thread to the VM first if needed (it
// is detached again when the thread ends). nullptr when there is no VM or it refuses the thread.
[[nodiscard]] JNIEnv* getEnv();

// Clears a pending Java exception so that the next JNI call is defined; debug builds print its
// stack trace first. True when there was one.
bool clearPendingException(JNIEnv* env);

} // namespace eng
