#pragma once

// One Java VM per test process (the JNI allows no second one), made before the first test with
// -Xcheck:jni and the class path the program was built for, and handed to the engine's JNI
// support. Everything the VM itself prints is kept so that tests can find its warnings.

#include <gtest/gtest.h>
#include <jni.h>

#include <string>

namespace jvmtest {

class JvmEnvironment : public testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

JavaVM* vm();
// The VM's environment for the main thread.
JNIEnv* env();

// What the VM has printed (warnings of -Xcheck:jni among it) since the last clear.
std::string vmOutput();
void clearVmOutput();

// The base of every test that runs against the VM: fails a test that leaves a Java exception
// pending or makes -Xcheck:jni warn (a missing exception check, local references piling up).
class JvmTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Text of a Java string as UTF-8 ("" for null).
std::string toUtf8(JNIEnv* env, jstring text);

} // namespace jvmtest
