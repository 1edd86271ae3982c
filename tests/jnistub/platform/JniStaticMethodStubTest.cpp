/*
 * Checks the lookup and call of static Java methods against the stub VM, which writes down each
 * call as text. A test defines a class, finds a method by name and signature, calls it and
 * compares the log; failed lookups and throwing methods must give an empty result. The fixture
 * resets the stub before each test and counts leaked local references after it.
 */
#include "support/StubJavaVm.h"

#include "engine/jni/JniEnvironment.h"
#include "engine/jni/JniLocalString.h"
#include "engine/jni/JniStaticMethod.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace eng {
namespace {

using testing::ElementsAre;

class JniStaticMethodStubTest : public testing::Test {
protected:
    void SetUp() override {
        jnistub::reset();
        setJavaVM(jnistub::vm());
    }
    void TearDown() override {
        setJavaVM(nullptr);
        EXPECT_EQ(jnistub::liveLocalReferences(), 0);
    }
};

// Every JNI type through the variadic call: in the ABIs of 32-bit ARM a 64-bit jlong or jdouble
// after a 32-bit argument is aligned to 8 bytes, and floats travel as doubles.
TEST_F(JniStaticMethodStubTest, ArgumentsOfEveryTypeArriveUnchanged) {
    jnistub::defineClass("test/Args", {{"all", "(ZBCSIJFDLjava/lang/String;J)V"}});
    const JniStaticMethod method =
        findStaticMethod("test/Args", "all", "(ZBCSIJFDLjava/lang/String;J)V");
    ASSERT_TRUE(method);
    // Must outlive the call that uses text.get(). It goes out of scope before TearDown counts the
    // references.
    const JniLocalString text(method.env(), "text");
    // The values sit at the limits of their types: 0xFFFF must stay 65535 because jchar is
    // unsigned, and 1 << 40 does not fit in 32 bits, so losing half of it would show.
    EXPECT_TRUE(method.callVoid(static_cast<jboolean>(JNI_TRUE), static_cast<jbyte>(-5),
                                static_cast<jchar>(0xFFFF), static_cast<jshort>(-300),
                                std::numeric_limits<jint>::min(), std::numeric_limits<jlong>::min(),
                                1.5f, -2.25, text.get(), static_cast<jlong>(1) << 40));
    EXPECT_THAT(jnistub::takeCalls(),
                ElementsAre("all(true,-5,65535,-300,-2147483648,-9223372036854775808,1.500000,"
                            "-2.250000,text,1099511627776)"));
}

TEST_F(JniStaticMethodStubTest, AnIntResultComesBackAndAThrowGivesNone) {
    jnistub::defineClass("test/Ints", {{"answer", "(J)I"}});
    const JniStaticMethod method = findStaticMethod("test/Ints", "answer", "(J)I");
    ASSERT_TRUE(method);
    // Even the smallest jint is a valid answer, so failure needs a value outside the range, which
    // is nullopt.
    jnistub::answerInt(std::numeric_limits<jint>::min());
    EXPECT_EQ(method.callInt(static_cast<jlong>(-1)), std::numeric_limits<jint>::min());
    jnistub::throwFrom("answer");
    EXPECT_EQ(method.callInt(static_cast<jlong>(2)), std::nullopt);
    EXPECT_FALSE(jnistub::exceptionPending());
    EXPECT_THAT(jnistub::takeCalls(), ElementsAre("answer(-1)", "answer(2)"));
}

TEST_F(JniStaticMethodStubTest, AMissingClassOrMethodIsEmptyAndLeavesNothingPending) {
    jnistub::defineClass("test/Some", {{"m", "()V"}});
    EXPECT_FALSE(findStaticMethod("test/None", "m", "()V"));
    // The name exists, but a method is found only when its signature matches as well.
    EXPECT_FALSE(findStaticMethod("test/Some", "m", "(I)V"));
    // The stub raises an exception for each failed lookup, so this shows that findStaticMethod
    // clears it.
    EXPECT_FALSE(jnistub::exceptionPending());
}

} // namespace
} // namespace eng
