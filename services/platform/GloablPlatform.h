#pragma once

#include <functional>
#include <string>

// The game's way out to the app's Java side: each operation calls one static method of the
// Java utility class (ads, leaderboards, achievements, the language check, opening a link).
// Without the Java side (the desktop, a build without it) every call is skipped; a Java
// exception is cleared and the game goes on. Main thread only; every call is synchronous.
class GloablPlatform {
public:
    GloablPlatform() = delete;

    // Shows (true) or hides the banner ad.
    static void playAd(bool show);
    // The Java side's language check, unchanged; 1 when it cannot be asked or fails.
    static int isZh();
    static void showLeaderboards();
    static void reportScore(const std::string& leaderboardId, int score);
    static void incrementAchievement(const std::string& achievementId, int steps);
    static void unlockAchievement(const std::string& achievementId);
    static void showAchievements();
    static void prepareFullAd();
    static void showFullAd();
    // Opens a web page through the Java side; a null link is sent as an empty one.
    static void openURL(const char* url);
    // Opens the game's store page through the engine's open-link service, not the Java side.
    static void jumpToCommentArea();

    // What both leaderboard buttons do: report the classic and then the bomb best score to
    // their leaderboards, then show the leaderboards.
    static void showLeaderboardsWithScores(int classicBest, int bombBest);

    // The desktop's side of the leaderboards: where there is no Java side, showing the
    // leaderboards opens the game's own local table instead (its scores are recorded at each
    // game over, so reporting adds nothing there). Empty (the phone's game): the Java side.
    using LocalLeaderboards = std::function<void()>;
    static void setLocalLeaderboards(LocalLeaderboards show);
};
