// The main of the test programs: the test environment's defaults, then GoogleTest.
#include "support/TestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setTestEnvironmentDefaults();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
