/*
 * Calls the platform bridge in a process without a Java VM, where the calls must return quietly,
 * and checks the store link used for rating. The link test swaps the URL handler for one that
 * records, then compares what it received with the configured link.
 */
#include "services/platform/GloablPlatform.h"

#include "services/platform/PlatformSettings.h"

#include "engine/jni/JniEnvironment.h"
#include "engine/platform/OpenUrl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

// The desktop case: no Java VM in the process. The calls against a real VM are in tests/jvm.
class GloablPlatformWithoutVmTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so none of these calls is made if
    // a VM is present.
    void SetUp() override { ASSERT_EQ(eng::javaVM(), nullptr); }
};

TEST_F(GloablPlatformWithoutVmTest, EveryJavaCallIsSkippedAndIsZhAnswersOne) {
    // There is no result to read from most of these calls; returning without a crash, also for a
    // null URL, is the check.
    GloablPlatform::playAd(true);
    GloablPlatform::showLeaderboards();
    GloablPlatform::reportScore(std::string(PlatformSettings::kClassicLeaderboardId), 10);
    GloablPlatform::incrementAchievement("firstBomb", 1);
    GloablPlatform::unlockAchievement("tenLines");
    GloablPlatform::showAchievements();
    GloablPlatform::prepareFullAd();
    GloablPlatform::showFullAd();
    GloablPlatform::openURL("https://example.com");
    GloablPlatform::openURL(nullptr);
    GloablPlatform::showLeaderboardsWithScores(120, 0);
    EXPECT_EQ(GloablPlatform::isZh(), 1);
}

TEST_F(GloablPlatformWithoutVmTest, JumpToCommentAreaOpensTheStorePage) {
    std::vector<std::string> opened;
    {
        const eng::ScopedOverride<eng::OpenUrlHandler> links([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        GloablPlatform::jumpToCommentArea();
    }
    EXPECT_THAT(opened, ElementsAre(std::string(PlatformSettings::kStorePageLink)));
}

TEST(PlatformSettingsTest, TheStoreLinkPassesTheOpenLinkFilter) {
    // A link the filter refused would make the rate buttons do nothing.
    EXPECT_TRUE(eng::isOpenableUrl(std::string(PlatformSettings::kStorePageLink)));
}

} // namespace
