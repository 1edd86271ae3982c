#pragma once

#include <string_view>

// The fixed settings of the bridge to the app's Java side and the app store, kept in one place.
struct PlatformSettings {
    // The app's Java utility class that serves ads, leaderboards and achievements.
    static constexpr const char* kUtilityClass = "com/Quendal/tools/utils";
    // The game's page in the store, opened by the rate buttons.
    static constexpr std::string_view kStorePageLink =
        "https://play.google.com/store/apps/details?id=com.Quendal.brovik";
    // Leaderboard identifiers issued by the leaderboard service, one per game mode.
    static constexpr std::string_view kClassicLeaderboardId = "CgkI8pXq4ZwXEAIQAQ";
    static constexpr std::string_view kBombLeaderboardId = "CgkI8pXq4ZwXEAIQAg";
};

static_assert(PlatformSettings::kClassicLeaderboardId.size() == 18);
static_assert(PlatformSettings::kBombLeaderboardId.size() == 18);
