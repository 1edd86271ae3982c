// Test programs that run against a real Java VM make it once, before the first test.

#include "TestJvm.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setTestEnvironmentDefaults();
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest owns and deletes the environment.
    testing::AddGlobalTestEnvironment(new jvmtest::JvmEnvironment);
    return RUN_ALL_TESTS();
}
