package com.Quendal.tools;

import java.util.ArrayList;
import java.util.List;

/**
 * Stands in for the app's utility class in the bridge tests. Every method the game calls
 * records its name and arguments; the tests read the record back and can make a method throw.
 */
public final class utils {
    private static final List<String> calls = new ArrayList<>();
    private static String throwingMethod = "";
    private static int zhAnswer = 0;

    private utils() {}

    private static synchronized void record(String method, Object... args) {
        StringBuilder call = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) {
                call.append(',');
            }
            call.append(args[i]);
        }
        calls.add(call.append(')').toString());
        if (method.equals(throwingMethod)) {
            throw new IllegalStateException("utils." + method + " fails on purpose");
        }
    }

    public static void playAd(boolean show) {
        record("playAd", show);
    }

    public static int isZh() {
        record("isZh");
        synchronized (utils.class) {
            return zhAnswer;
        }
    }

    public static void showLeaderboards() {
        record("showLeaderboards");
    }

    public static void reportScore(String leaderboardId, int score) {
        record("reportScore", leaderboardId, score);
    }

    public static void incrementAchievement(String achievementId, int steps) {
        record("incrementAchievement", achievementId, steps);
    }

    public static void unlockAchievement(String achievementId) {
        record("unlockAchievement", achievementId);
    }

    public static void showAchievements() {
        record("showAchievements");
    }

    public static void prepareFullAd() {
        record("prepareFullAd");
    }

    public static void showFullAd() {
        record("showFullAd");
    }

    public static void openURL(String url) {
        record("openURL", url);
    }

    // Test controls.

    /** The calls recorded since the last take, one per line, as "name(arg,arg)". */
    public static synchronized String takeCalls() {
        String taken = String.join("\n", calls);
        calls.clear();
        return taken;
    }

    /** Makes the named method throw after recording its call; "" makes none throw. */
    public static synchronized void throwFrom(String method) {
        throwingMethod = method;
    }

    /** What isZh answers from now on. */
    public static synchronized void answerIsZh(int answer) {
        zhAnswer = answer;
    }
}
