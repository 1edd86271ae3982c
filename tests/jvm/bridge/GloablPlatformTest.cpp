/*
 * Drives the platform bridge against a real Java VM and compares what the Java test class recorded
 * with what each call should have sent. A test steers the Java side with throwFrom and answerIsZh,
 * calls GloablPlatform, then empties the record with takeCalls, so a check sees only the calls
 * made since the previous take. One VM serves the whole program and its record outlives a test, so
 * the fixture resets the controls and the record before each test.
 */
#include "services/platform/GloablPlatform.h"

#include "JavaUtilsRecord.h"
#include "services/platform/PlatformSettings.h"
#include "support/EngineJvmTest.h"
#include "tests/support/PlatformOperations.h"

#include "engine/platform/OpenUrl.h"

#include <climits>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class GloablPlatformTest : public jvmtest::EngineJvmTest {
protected:
    // The base class comes first because it hands the VM to the engine. The record is emptied
    // last, which drops calls an earlier test left untaken.
    void SetUp() override {
        EngineJvmTest::SetUp();
        jvmtest::throwFrom("");
        jvmtest::answerIsZh(0);
        jvmtest::takeCalls();
    }
};

// Puts the newline between lines only: {"a()", "b()"} gives "a()\nb()", and no calls give "". An
// operation that makes several Java calls is compared in this form.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

TEST_F(GloablPlatformTest, EveryOperationReachesItsJavaMethodWithItsArguments) {
    for (const PlatformOperation& operation : everyPlatformOperation()) {
        operation.call();
        EXPECT_EQ(joined(jvmtest::takeCalls()), operation.recorded) << operation.name;
    }
}

TEST_F(GloablPlatformTest, IsZhReturnsTheJavaAnswerUnchanged) {
    // 42 and -7 would show a bridge that reduced the answer to 0 or 1.
    for (const int answer : {0, 1, 42, -7}) {
        jvmtest::answerIsZh(answer);
        EXPECT_EQ(GloablPlatform::isZh(), answer);
    }
}

TEST_F(GloablPlatformTest, Utf8StringsArriveAsTheSameText) {
    // Two-, three- and four-byte sequences; the last needs a surrogate pair in Java.
    const std::string text = "Rang \xC3\xA9 \xE6\x8E\x92\xE8\xA1\x8C \xF0\x9F\x98\x80";
    GloablPlatform::reportScore(text, 5);
    GloablPlatform::openURL(text.c_str());
    EXPECT_THAT(jvmtest::takeCalls(),
                ElementsAre("reportScore(" + text + ",5)", "openURL(" + text + ")"));
}

struct ScoresCase {
    int classicBest;
    int bombBest;
};

TEST_F(GloablPlatformTest, LeaderboardButtonsReportClassicThenBombThenShow) {
    // Both modes played, only classic played, only bomb played.
    for (const ScoresCase scores : {ScoresCase{120, 45}, ScoresCase{300, 0}, ScoresCase{0, 77}}) {
        GloablPlatform::showLeaderboardsWithScores(scores.classicBest, scores.bombBest);
        // A score of 0 is reported too: {300, 0} still expects a bomb report ending in ",0)".
        EXPECT_THAT(jvmtest::takeCalls(), ElementsAre("reportScore(" + kClassicId + "," +
                                                          std::to_string(scores.classicBest) + ")",
                                                      "reportScore(" + kBombId + "," +
                                                          std::to_string(scores.bombBest) + ")",
                                                      "showLeaderboards()"));
    }
}

TEST_F(GloablPlatformTest, AJavaExceptionIsClearedAndTheNextCallsWork) {
    // The throw stays in force for both reports, so the second report and the final show each have
    // to get past an earlier failure.
    jvmtest::throwFrom("reportScore");
    GloablPlatform::showLeaderboardsWithScores(10, 20);
    EXPECT_FALSE(jvmtest::env()->ExceptionCheck());
    EXPECT_THAT(jvmtest::takeCalls(),
                ElementsAre("reportScore(" + kClassicId + ",10)", "reportScore(" + kBombId + ",20)",
                            "showLeaderboards()"));

    jvmtest::throwFrom("showFullAd");
    GloablPlatform::showFullAd();
    jvmtest::throwFrom("");
    GloablPlatform::showFullAd();
    EXPECT_THAT(jvmtest::takeCalls(), ElementsAre("showFullAd()", "showFullAd()"));
}

TEST_F(GloablPlatformTest, IsZhAnswersOneWhenTheJavaMethodThrows) {
    // Java would answer 0 here, so the 1 below can only be the bridge's own fallback.
    jvmtest::answerIsZh(0);
    jvmtest::throwFrom("isZh");
    EXPECT_EQ(GloablPlatform::isZh(), 1);
    jvmtest::throwFrom("");
    EXPECT_EQ(GloablPlatform::isZh(), 0);
}

TEST_F(GloablPlatformTest, ManyCallsLeaveNoLocalReferenceBehind) {
    // -Xcheck:jni warns (checked in TearDown) once the frame holds more local references than
    // planned, 16 by default: a class or a string kept per call would pass that quickly.
    constexpr std::size_t kRounds = 300;
    std::size_t callsPerRound = 3; // showLeaderboardsWithScores
    for (const PlatformOperation& operation : everyPlatformOperation()) {
        // The recorded text has one newline fewer than it has calls, hence the 1: "a()\nb()" holds
        // one newline and counts as two calls.
        callsPerRound += 1 + std::count(operation.recorded.begin(), operation.recorded.end(), '\n');
    }
    for (std::size_t round = 0; round < kRounds; ++round) {
        for (const PlatformOperation& operation : everyPlatformOperation()) {
            operation.call();
        }
        GloablPlatform::showLeaderboardsWithScores(1, 2);
    }
    // The exact total also proves that no call was dropped along the way, which would make the
    // reference check meaningless.
    EXPECT_EQ(jvmtest::takeCalls().size(), kRounds * callsPerRound);
}

TEST_F(GloablPlatformTest, ACallFromAnotherThreadAttachesIt) {
    std::thread worker([] { GloablPlatform::reportScore("fromWorker", 9); });
    // The join makes sure the worker's call is recorded before the main thread takes the record.
    worker.join();
    EXPECT_THAT(jvmtest::takeCalls(), ElementsAre("reportScore(fromWorker,9)"));
}

TEST_F(GloablPlatformTest, JumpToCommentAreaOpensTheStorePageWithoutJava) {
    std::vector<std::string> opened;
    {
        // The handler collects the link in place of opening it, and the inner block limits the
        // override to this one call.
        const eng::ScopedOverride<eng::OpenUrlHandler> links([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        GloablPlatform::jumpToCommentArea();
    }
    EXPECT_THAT(opened, ElementsAre(std::string(PlatformSettings::kStorePageLink)));
    EXPECT_THAT(jvmtest::takeCalls(), IsEmpty());
}

} // namespace
