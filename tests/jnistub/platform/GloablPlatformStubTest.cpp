// The bridge to the Java side against the stub VM: what the tests in tests/jvm check against a
// real VM, on every architecture the game is built for.

#include "services/platform/GloablPlatform.h"
#include "services/platform/PlatformSettings.h"
#include "support/StubJavaVm.h"
#include "tests/support/PlatformOperations.h"

#include "engine/jni/JniEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The utility class's methods as the app declares them (java/com/Quendal/tools/utils.java).
const std::vector<jnistub::StubMethod> kUtilityMethods = {
    {"playAd", "(Z)V"},
    {"isZh", "()I"},
    {"showLeaderboards", "()V"},
    {"reportScore", "(Ljava/lang/String;I)V"},
    {"incrementAchievement", "(Ljava/lang/String;I)V"},
    {"unlockAchievement", "(Ljava/lang/String;)V"},
    {"showAchievements", "()V"},
    {"prepareFullAd", "()V"},
    {"showFullAd", "()V"},
    {"openURL", "(Ljava/lang/String;)V"},
};

// Each test starts with the utility class defined in the stub and the bridge pointed at the stub
// VM, and ends with a check that the bridge left no exception and no local reference behind.
class GloablPlatformStubTest : public testing::Test {
protected:
    // reset() forgets all classes, so it has to come before defineClass.
    void SetUp() override {
        jnistub::reset();
        jnistub::defineClass(PlatformSettings::kUtilityClass, kUtilityMethods);
        eng::setJavaVM(jnistub::vm());
    }
    void TearDown() override {
        eng::setJavaVM(nullptr);
        EXPECT_FALSE(jnistub::exceptionPending());
        // reset() does not clear live references, so one leaked here would also fail the tests
        // that follow in this process.
        EXPECT_EQ(jnistub::liveLocalReferences(), 0);
    }
};

TEST_F(GloablPlatformStubTest, EveryOperationReachesItsMethodWithItsArguments) {
    for (const PlatformOperation& operation : everyPlatformOperation()) {
        operation.call();
        std::string joined;
        // takeCalls() empties the log, so each operation is compared with its own calls only. An
        // operation that makes several calls gives one line per call.
        for (const std::string& call : jnistub::takeCalls()) {
            joined += (joined.empty() ? "" : "\n") + call;
        }
        EXPECT_EQ(joined, operation.recorded) << operation.name;
    }
}

TEST_F(GloablPlatformStubTest, Utf8StringsArriveAsTheSameText) {
    // The text holds UTF-8 sequences of two, three and four bytes. The four-byte one needs a
    // surrogate pair in UTF-16, which the stub's NewString takes and turns back into UTF-8 for the
    // log.
    const std::string text = "Rang \xC3\xA9 \xE6\x8E\x92\xE8\xA1\x8C \xF0\x9F\x98\x80";
    GloablPlatform::reportScore(text, 5);
    GloablPlatform::openURL(text.c_str());
    EXPECT_THAT(jnistub::takeCalls(),
                ElementsAre("reportScore(" + text + ",5)", "openURL(" + text + ")"));
}

TEST_F(GloablPlatformStubTest, IsZhGivesTheAnswerAndOneWhenTheMethodThrows) {
    // -7 shows that the number is handed through and not reduced to 0 or 1.
    for (const jint answer : {0, 1, -7}) {
        jnistub::answerInt(answer);
        EXPECT_EQ(GloablPlatform::isZh(), answer);
    }
    // With 0 as the stub's answer, the 1 expected below can only be the bridge's own fallback.
    jnistub::answerInt(0);
    jnistub::throwFrom("isZh");
    EXPECT_EQ(GloablPlatform::isZh(), 1);
}

TEST_F(GloablPlatformStubTest, AnExceptionIsClearedAndTheNextCallsWork) {
    // The setting stays until reset(), so both reportScore calls throw. The stub logs a call
    // before it throws, which is why both still appear.
    jnistub::throwFrom("reportScore");
    GloablPlatform::showLeaderboardsWithScores(10, 20);
    EXPECT_FALSE(jnistub::exceptionPending());
    EXPECT_THAT(jnistub::takeCalls(),
                ElementsAre("reportScore(" + kClassicId + ",10)", "reportScore(" + kBombId + ",20)",
                            "showLeaderboards()"));
}

TEST_F(GloablPlatformStubTest, WithoutTheClassOrItsMethodsNothingIsCalled) {
    // Defining the class again with an empty list leaves it findable but without methods; the
    // reset() further down removes the class too.
    jnistub::defineClass(PlatformSettings::kUtilityClass, {});
    GloablPlatform::reportScore("x", 1);
    EXPECT_EQ(GloablPlatform::isZh(), 1);
    jnistub::reset();
    GloablPlatform::showFullAd();
    EXPECT_EQ(GloablPlatform::isZh(), 1);
    EXPECT_THAT(jnistub::takeCalls(), IsEmpty());
}

TEST_F(GloablPlatformStubTest, AnotherThreadIsAttachedForItsCallAndDetachedWhenItEnds) {
    // The counters run on for the whole process, so the test compares with their values from
    // before the thread.
    const int attached = jnistub::attachCount();
    const int detached = jnistub::detachCount();
    std::thread worker([] { GloablPlatform::reportScore("fromWorker", 9); });
    // join() returns after the thread has ended, so the detach made at its end is already counted.
    worker.join();
    EXPECT_EQ(jnistub::attachCount(), attached + 1);
    EXPECT_EQ(jnistub::detachCount(), detached + 1);
    EXPECT_THAT(jnistub::takeCalls(), ElementsAre("reportScore(fromWorker,9)"));
}

} // namespace
