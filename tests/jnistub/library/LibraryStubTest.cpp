// Loads the game library and starts it with the stub VM, as the app's VM would. This program
// links none of the game, so the library's code is the only copy.

#include "support/StubJavaVm.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

TEST(LibraryStubTest, TheStartHookAcceptsTheVmAndOnlyItIsExported) {
    void* library = ::dlopen(BROVIK_GAME_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    using StartHook = jint (*)(JavaVM*, void*);
    const auto start = reinterpret_cast<StartHook>(::dlsym(library, "JNI_OnLoad"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start(jnistub::vm(), nullptr), JNI_VERSION_1_6);
    EXPECT_FALSE(jnistub::exceptionPending());
    EXPECT_EQ(jnistub::liveLocalReferences(), 0);
    // GloablPlatform::isZh() and eng::setJavaVM(JavaVM*) are inside but not exported.
    EXPECT_EQ(::dlsym(library, "_ZN14GloablPlatform4isZhEv"), nullptr);
    EXPECT_EQ(::dlsym(library, "_ZN3eng9setJavaVMEP7JavaVM_"), nullptr);
}

} // namespace
