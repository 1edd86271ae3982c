#pragma once

#include "TestJvm.h"

#include "engine/jni/JniEnvironment.h"

namespace jvmtest {

// A test against the VM that the engine's JNI support also uses, as after the start hook.
class EngineJvmTest : public JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        eng::setJavaVM(vm());
    }
    void TearDown() override {
        eng::setJavaVM(nullptr);
        JvmTest::TearDown();
    }
};

} // namespace jvmtest
