// This program's VM has a class path without the Java utility class, as an app built without
// its Java side would.

#include "services/platform/GloablPlatform.h"
#include "support/EngineJvmTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using GloablPlatformMissingClassTest = jvmtest::EngineJvmTest;

TEST_F(GloablPlatformMissingClassTest, TheClassPathReallyLacksTheClass) {
    JNIEnv* env = jvmtest::env();
    EXPECT_EQ(env->FindClass("com/Quendal/tools/utils"), nullptr);
    EXPECT_TRUE(env->ExceptionCheck());
    env->ExceptionClear();
}

TEST_F(GloablPlatformMissingClassTest, EveryCallIsSkippedAndLeavesNothingPending) {
    const std::vector<std::function<void()>> calls = {
        [] { GloablPlatform::playAd(true); },
        [] { GloablPlatform::showLeaderboards(); },
        [] { GloablPlatform::reportScore("CgkI8pXq4ZwXEAIQAQ", 10); },
        [] { GloablPlatform::incrementAchievement("firstBomb", 1); },
        [] { GloablPlatform::unlockAchievement("tenLines"); },
        [] { GloablPlatform::showAchievements(); },
        [] { GloablPlatform::prepareFullAd(); },
        [] { GloablPlatform::showFullAd(); },
        [] { GloablPlatform::openURL("https://example.com"); },
        [] { GloablPlatform::showLeaderboardsWithScores(120, 0); },
    };
    // Many rounds: a skipped call must not keep a reference either.
    for (int round = 0; round < 100; ++round) {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            calls[i]();
            ASSERT_FALSE(jvmtest::env()->ExceptionCheck()) << "call " << i;
        }
    }
}

TEST_F(GloablPlatformMissingClassTest, IsZhAnswersOne) {
    EXPECT_EQ(GloablPlatform::isZh(), 1);
    EXPECT_FALSE(jvmtest::env()->ExceptionCheck());
}

} // namespace
