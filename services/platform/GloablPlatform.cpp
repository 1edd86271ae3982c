/*
 * Forwards the game's requests to static Java methods, asked for by name and JNI signature at each
 * call. The helpers at the top find the method, make the Java string and drop the outcome, so most
 * operations come down to a name, a signature and arguments. Showing the leaderboards first looks
 * for a registered callback, which takes the place of the Java call. The store page goes through
 * the engine's link opener instead.
 */
#include "services/platform/GloablPlatform.h"

#include "services/platform/PlatformSettings.h"

#include "engine/jni/JniLocalString.h"
#include "engine/jni/JniStaticMethod.h"
#include "engine/platform/OpenUrl.h"

#include <optional>
#include <string_view>
#include <utility>

namespace {

eng::JniStaticMethod findUtility(const char* method, const char* signature) {
    return eng::findStaticMethod(PlatformSettings::kUtilityClass, method, signature);
}

// The game does not look at the outcome: a failed or throwing call leaves nothing pending
// (JniStaticMethod clears it) and the game goes on without the ad or the leaderboard.
template <typename... Args>
void callIgnoringOutcome(const eng::JniStaticMethod& method, Args... args) {
    static_cast<void>(method.callVoid(args...));
}

void callWithoutArguments(const char* name) {
    if (const eng::JniStaticMethod method = findUtility(name, "()V")) {
        callIgnoringOutcome(method);
    }
}

// Calls a (String)V or (String, int)V method; skipped when the Java string cannot be made.
template <typename... Args>
void callWithString(const char* name, const char* signature, std::string_view text, Args... args) {
    const eng::JniStaticMethod method = findUtility(name, signature);
    if (!method) {
        return;
    }
    // Made only once the method is known to exist, since it needs the method's env(). It is a
    // named object so that it lives until the call below has returned.
    const eng::JniLocalString javaText(method.env(), text);
    if (javaText.get() != nullptr) {
        callIgnoringOutcome(method, javaText.get(), args...);
    }
}

// A function-local static is built on first use, so the callback can be set at any time, even
// while other statics are being initialised.
GloablPlatform::LocalLeaderboards& localLeaderboards() {
    static GloablPlatform::LocalLeaderboards show;
    return show;
}

} // namespace

void GloablPlatform::setLocalLeaderboards(LocalLeaderboards show) {
    localLeaderboards() = std::move(show);
}

void GloablPlatform::playAd(bool show) {
    if (const eng::JniStaticMethod method = findUtility("playAd", "(Z)V")) {
        // The type passed has to match the Z of the signature, hence jboolean and not bool.
        callIgnoringOutcome(method, static_cast<jboolean>(show ? JNI_TRUE : JNI_FALSE));
    }
}

int GloablPlatform::isZh() {
    const eng::JniStaticMethod method = findUtility("isZh", "()I");
    // No test of the lookup is needed here: a method that was not found gives no value, just as a
    // failed call does, and both become 1.
    return method.callInt().value_or(1);
}

void GloablPlatform::showLeaderboards() {
    // An empty std::function tests false; calling one would throw, so the test comes first.
    if (localLeaderboards()) {
        localLeaderboards()();
        return;
    }
    callWithoutArguments("showLeaderboards");
}

void GloablPlatform::reportScore(const std::string& leaderboardId, int score) {
    callWithString("reportScore", "(Ljava/lang/String;I)V", leaderboardId,
                   static_cast<jint>(score));
}

void GloablPlatform::incrementAchievement(const std::string& achievementId, int steps) {
    callWithString("incrementAchievement", "(Ljava/lang/String;I)V", achievementId,
                   static_cast<jint>(steps));
}

void GloablPlatform::unlockAchievement(const std::string& achievementId) {
    callWithString("unlockAchievement", "(Ljava/lang/String;)V", achievementId);
}

void GloablPlatform::showAchievements() {
    callWithoutArguments("showAchievements");
}

void GloablPlatform::prepareFullAd() {
    callWithoutArguments("prepareFullAd");
}

void GloablPlatform::showFullAd() {
    callWithoutArguments("showFullAd");
}

void GloablPlatform::openURL(const char* url) {
    // A string_view cannot be made from a null pointer, so null is replaced before the conversion.
    callWithString("openURL", "(Ljava/lang/String;)V", url != nullptr ? url : "");
}

void GloablPlatform::jumpToCommentArea() {
    // The open-link service reports a refused link; the rate button has nothing to do then.
    static_cast<void>(eng::openUrl(std::string(PlatformSettings::kStorePageLink)));
}

void GloablPlatform::showLeaderboardsWithScores(int classicBest, int bombBest) {
    // Both reports are tried even when a local table is registered; without a Java side they are
    // skipped and only the table opens.
    reportScore(std::string(PlatformSettings::kClassicLeaderboardId), classicBest);
    reportScore(std::string(PlatformSettings::kBombLeaderboardId), bombBest);
    showLeaderboards();
}
