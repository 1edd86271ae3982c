/*
 * Calls JNI_OnLoad directly with the test VM and checks what it leaves behind: the returned
 * version, a log line, the kept VM and an entry object in ApplicationOwner. The VM and the object
 * are shared by the whole process, so TearDown drops the object while the engine still has its VM,
 * and only then lets the base class take the VM away.
 */
#include "JavaUtilsRecord.h"
#include "app/ApplicationOwner.h"
#include "services/platform/GloablPlatform.h"
#include "support/EngineJvmTest.h"
#include "support/StderrCapture.h"

#include "engine/jni/JniEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jni.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class NativeStartHookTest : public jvmtest::EngineJvmTest {
protected:
    void TearDown() override {
        ApplicationOwner::reset();
        EngineJvmTest::TearDown();
    }
};

TEST_F(NativeStartHookTest, KeepsTheVmLogsAndCreatesTheEntryObject) {
    // The fixture has already set the VM, so both are cleared here; otherwise the checks below
    // could pass without the hook.
    eng::setJavaVM(nullptr);
    ApplicationOwner::reset();

    jvmtest::StderrCapture stderrCapture;
    const jint version = JNI_OnLoad(jvmtest::vm(), nullptr);
    const std::string log = stderrCapture.finish();

    EXPECT_EQ(version, JNI_VERSION_1_6);
    EXPECT_THAT(log, HasSubstr("brovik: JNI_OnLoad"));
    EXPECT_EQ(eng::javaVM(), jvmtest::vm());
    ASSERT_NE(ApplicationOwner::current(), nullptr);
    EXPECT_TRUE(ApplicationOwner::current()->applicationDidFinishLaunching());

    // The kept VM is the one the bridge now uses.
    jvmtest::takeCalls();
    GloablPlatform::prepareFullAd();
    EXPECT_THAT(jvmtest::takeCalls(), ElementsAre("prepareFullAd()"));
}

TEST_F(NativeStartHookTest, ASecondLoadReplacesTheEntryObject) {
    ASSERT_EQ(JNI_OnLoad(jvmtest::vm(), nullptr), JNI_VERSION_1_6);
    const eng::Application* first = ApplicationOwner::current();
    ASSERT_EQ(JNI_OnLoad(jvmtest::vm(), nullptr), JNI_VERSION_1_6);
    // The new object is made while the old one still lives, so the addresses differ.
    EXPECT_NE(ApplicationOwner::current(), nullptr);
    EXPECT_NE(ApplicationOwner::current(), first);
}

} // namespace
