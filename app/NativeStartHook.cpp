// The game library's native start hook: the VM calls JNI_OnLoad when the Java side loads the
// library (System.loadLibrary("brovik")).

#include "app/ApplicationEntry.h"
#include "app/ApplicationOwner.h"

#include "engine/base/Log.h"
#include "engine/jni/JniEnvironment.h"

#include <SDL.h>
#include <jni.h>

#include <exception>

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    eng::log::info("brovik: JNI_OnLoad");
    eng::setJavaVM(vm);
    // No C++ exception may unwind into the VM; failing the load makes System.loadLibrary throw
    // on the Java side instead.
    try {
        ApplicationOwner::replace(createApplicationEntry());
    } catch (const std::exception& error) {
        eng::log::error("brovik: no application entry object: %s", error.what());
        return JNI_ERR;
    }
    return eng::kJniVersion;
}
