#pragma once

#include "services/platform/GloablPlatform.h"
#include "services/platform/PlatformSettings.h"

#include <climits>

#include <functional>
#include <string>
#include <vector>

// The bridge's operations for the tests against a real VM (tests/jvm) and against the stub VM
// (tests/jnistub), with the call each one leaves in the Java side's record.
inline const std::string kClassicId(PlatformSettings::kClassicLeaderboardId);
inline const std::string kBombId(PlatformSettings::kBombLeaderboardId);

struct PlatformOperation {
    const char* name;
    std::function<void()> call;
    std::string recorded;
};

// Every operation with the arguments that reach Java as written: booleans both ways, ints at
// the ends of their range, strings as given.
inline std::vector<PlatformOperation> everyPlatformOperation() {
    return {
        {"playAd true", [] { GloablPlatform::playAd(true); }, "playAd(true)"},
        {"playAd false", [] { GloablPlatform::playAd(false); }, "playAd(false)"},
        {"isZh", [] { static_cast<void>(GloablPlatform::isZh()); }, "isZh()"},
        {"showLeaderboards", [] { GloablPlatform::showLeaderboards(); }, "showLeaderboards()"},
        {"reportScore", [] { GloablPlatform::reportScore(kClassicId, 1234); },
         "reportScore(" + kClassicId + ",1234)"},
        {"reportScore int range",
         [] {
             GloablPlatform::reportScore("max", INT_MAX);
             GloablPlatform::reportScore("min", INT_MIN);
         },
         "reportScore(max,2147483647)\nreportScore(min,-2147483648)"},
        {"incrementAchievement", [] { GloablPlatform::incrementAchievement("firstBomb", 3); },
         "incrementAchievement(firstBomb,3)"},
        {"unlockAchievement", [] { GloablPlatform::unlockAchievement("tenLines"); },
         "unlockAchievement(tenLines)"},
        {"showAchievements", [] { GloablPlatform::showAchievements(); }, "showAchievements()"},
        {"prepareFullAd", [] { GloablPlatform::prepareFullAd(); }, "prepareFullAd()"},
        {"showFullAd", [] { GloablPlatform::showFullAd(); }, "showFullAd()"},
        {"openURL", [] { GloablPlatform::openURL("https://example.com/help?lang=en"); },
         "openURL(https://example.com/help?lang=en)"},
        {"openURL null", [] { GloablPlatform::openURL(nullptr); }, "openURL()"},
        {"empty string", [] { GloablPlatform::unlockAchievement(""); }, "unlockAchievement()"},
    };
}
