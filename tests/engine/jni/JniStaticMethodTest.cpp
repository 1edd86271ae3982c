#include "engine/jni/JniStaticMethod.h"

#include "engine/jni/JniEnvironment.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// The desktop case. The lookups against a real VM are in tests/jvm.
TEST(JniStaticMethodTest, WithoutAVmEveryLookupFailsQuietly) {
    ASSERT_EQ(javaVM(), nullptr);
    EXPECT_EQ(getEnv(), nullptr);
    const JniStaticMethod method = findStaticMethod("java/lang/Math", "abs", "(I)I");
    EXPECT_FALSE(method);
    EXPECT_EQ(method.env(), nullptr);
    EXPECT_FALSE(method.callVoid());
    EXPECT_EQ(method.callInt(static_cast<jint>(-1)), std::nullopt);
    EXPECT_FALSE(clearPendingException(nullptr));
}

} // namespace
} // namespace eng
