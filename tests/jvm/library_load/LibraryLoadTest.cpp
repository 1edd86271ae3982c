// Loads the game library into the VM the way the app does (System.load) and checks that its
// start hook ran. This program links none of the game, so the library's code is the only copy.

#include "support/StderrCapture.h"
#include "support/TestJvm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>

namespace {

using testing::HasSubstr;

// java.lang.System.load(path); false when it threw (the exception is printed and cleared).
bool systemLoad(const char* path) {
    JNIEnv* env = jvmtest::env();
    jclass system = env->FindClass("java/lang/System");
    if (system == nullptr) {
        env->ExceptionClear();
        return false;
    }
    jmethodID load = env->GetStaticMethodID(system, "load", "(Ljava/lang/String;)V");
    bool loaded = false;
    if (load != nullptr) {
        jstring javaPath = env->NewStringUTF(path);
        env->CallStaticVoidMethod(system, load, javaPath);
        loaded = !env->ExceptionCheck();
        env->DeleteLocalRef(javaPath);
    }
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    env->DeleteLocalRef(system);
    return loaded;
}

// A VM loads a library once: a second System.load of it does nothing, so the start hook runs
// at the first load only, whichever test comes first. The suite loads it once, before its
// tests, and keeps what the hook and the VM printed.
class LibraryLoadTest : public jvmtest::JvmTest {
protected:
    static void SetUpTestSuite() {
        jvmtest::clearVmOutput();
        jvmtest::StderrCapture stderrCapture;
        loaded_ = systemLoad(BROVIK_GAME_LIBRARY);
        log_ = stderrCapture.finish();
        vmLog_ = jvmtest::vmOutput();
    }

    static inline bool loaded_ = false;
    static inline std::string log_;
    static inline std::string vmLog_;
};

TEST_F(LibraryLoadTest, TheVmLoadsTheLibraryAndRunsItsStartHook) {
    ASSERT_TRUE(loaded_);
    EXPECT_THAT(log_, HasSubstr("brovik: JNI_OnLoad"));
    EXPECT_EQ(vmLog_.find("WARNING"), std::string::npos) << "the VM warned:\n" << vmLog_;
}

TEST_F(LibraryLoadTest, TheLibraryExportsOnlyItsStartHook) {
    ASSERT_TRUE(loaded_);
    void* library = ::dlopen(BROVIK_GAME_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the VM did not load " << BROVIK_GAME_LIBRARY;
    EXPECT_NE(::dlsym(library, "JNI_OnLoad"), nullptr);
    // GloablPlatform::isZh() and eng::setJavaVM(JavaVM*) are inside but not exported.
    EXPECT_EQ(::dlsym(library, "_ZN14GloablPlatform4isZhEv"), nullptr);
    EXPECT_EQ(::dlsym(library, "_ZN3eng9setJavaVMEP7JavaVM_"), nullptr);
    ::dlclose(library);
}

} // namespace
