/*
 * Checks the engine's static method lookup, its calls and its string conversion, mostly against
 * JDK methods such as Math.abs, so no Java helper class is needed. A failed lookup gives an empty
 * JniStaticMethod that tests as false; callVoid reports success as a bool, and callInt gives no
 * value on failure. Leaked or misused references are not visible in these results, so the loops
 * repeat the work and leave it to the fixture's TearDown to search the VM's output for warnings.
 */
#include "engine/jni/JniStaticMethod.h"

#include "support/EngineJvmTest.h"

#include "engine/jni/JniEnvironment.h"
#include "engine/jni/JniLocalString.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using JniStaticMethodTest = jvmtest::EngineJvmTest;

TEST_F(JniStaticMethodTest, FindsAStaticMethodAndCallsIt) {
    const eng::JniStaticMethod abs = eng::findStaticMethod("java/lang/Math", "abs", "(I)I");
    ASSERT_TRUE(abs);
    EXPECT_EQ(abs.env(), jvmtest::env());
    EXPECT_EQ(abs.callInt(static_cast<jint>(-5)), 5);

    const eng::JniStaticMethod yield = eng::findStaticMethod("java/lang/Thread", "yield", "()V");
    ASSERT_TRUE(yield);
    EXPECT_TRUE(yield.callVoid());
}

TEST_F(JniStaticMethodTest, AFailedLookupIsEmptyAndLeavesNothingPending) {
    struct Case {
        const char* className;
        const char* method;
        const char* signature;
    };
    const std::vector<Case> cases = {
        {"com/Quendal/tools/NoSuchClass", "playAd", "(Z)V"},
        {"java/lang/Math", "noSuchMethod", "()V"},
        {"java/lang/Math", "abs", "(Ljava/lang/String;)I"}, // wrong signature
        {"java/lang/String", "length", "()I"},              // not static
        {"java.lang.Math", "abs", "(I)I"},                  // dots instead of slashes
        {nullptr, "abs", "(I)I"},
        {"java/lang/Math", nullptr, "(I)I"},
        {"java/lang/Math", "abs", nullptr},
    };
    for (const Case& c : cases) {
        const eng::JniStaticMethod method =
            eng::findStaticMethod(c.className, c.method, c.signature);
        EXPECT_FALSE(method) << (c.className ? c.className : "null") << "."
                             << (c.method ? c.method : "null");
        // An exception left pending here would also spoil the next case, since JNI forbids most
        // calls while one is pending.
        EXPECT_FALSE(jvmtest::env()->ExceptionCheck());
        // Calling an empty method is allowed and simply reports failure.
        EXPECT_FALSE(method.callVoid());
        EXPECT_EQ(method.callInt(), std::nullopt);
    }
}

TEST_F(JniStaticMethodTest, AThrowingCallIsClearedAndReportedAsFailed) {
    const eng::JniStaticMethod parse =
        eng::findStaticMethod("java/lang/Integer", "parseInt", "(Ljava/lang/String;)I");
    ASSERT_TRUE(parse);
    const eng::JniLocalString notANumber(parse.env(), "twelve");
    EXPECT_EQ(parse.callInt(notANumber.get()), std::nullopt);
    EXPECT_FALSE(jvmtest::env()->ExceptionCheck());

    // The same method object is used again, which shows that a failed call does not spoil it.
    const eng::JniLocalString number(parse.env(), "-12");
    EXPECT_EQ(parse.callInt(number.get()), -12);

    const eng::JniStaticMethod sleep = eng::findStaticMethod("java/lang/Thread", "sleep", "(J)V");
    ASSERT_TRUE(sleep);
    EXPECT_FALSE(sleep.callVoid(static_cast<jlong>(-1))); // IllegalArgumentException
    EXPECT_FALSE(jvmtest::env()->ExceptionCheck());
}

TEST_F(JniStaticMethodTest, MovingHandsTheClassReferenceOverOnce) {
    // A reference deleted twice or kept alive would make -Xcheck:jni complain (TearDown).
    for (int i = 0; i < 200; ++i) {
        eng::JniStaticMethod first = eng::findStaticMethod("java/lang/Math", "abs", "(I)I");
        eng::JniStaticMethod second = std::move(first);
        EXPECT_FALSE(first); // a moved-from method is empty
        // The target already holds a class reference of its own, which the assignment has to
        // release. It was looked up as max with two arguments, so answering 3 for the single
        // argument -3 shows that the method changed to abs along with the class.
        eng::JniStaticMethod third = eng::findStaticMethod("java/lang/Math", "max", "(II)I");
        third = std::move(second);
        EXPECT_EQ(third.callInt(static_cast<jint>(-3)), 3);
    }
}

TEST_F(JniStaticMethodTest, ManyLookupsLeaveNoLocalReferenceBehind) {
    for (int i = 0; i < 500; ++i) {
        EXPECT_TRUE(eng::findStaticMethod("java/lang/Math", "abs", "(I)I"));
        EXPECT_FALSE(eng::findStaticMethod("com/Quendal/tools/NoSuchClass", "x", "()V"));
        // Here the class is found before the method lookup fails, so the failure path has a class
        // reference to release.
        EXPECT_FALSE(eng::findStaticMethod("java/lang/Math", "noSuchMethod", "()V"));
    }
}

TEST_F(JniStaticMethodTest, TheLeakCheckSeesLocalReferencesThatPileUp) {
    // Makes sure the warning the other tests look for really comes when references are kept.
    std::vector<jstring> kept;
    // 40 references are well above the default of 16 that the VM plans for, so the warning must
    // come.
    for (int i = 0; i < 40; ++i) {
        kept.push_back(jvmtest::env()->NewStringUTF("kept"));
    }
    EXPECT_NE(jvmtest::vmOutput().find("WARNING"), std::string::npos);
    // The references go first and the output is cleared after that, because TearDown makes the VM
    // check again and fails on a warning still in the output.
    for (jstring text : kept) {
        jvmtest::env()->DeleteLocalRef(text);
    }
    jvmtest::clearVmOutput();
}

// Threads of the main thread group that the VM knows of; an attached native thread counts.
jint javaThreadCount() {
    // -1 stands for a failed lookup or call, which no real count can equal.
    return eng::findStaticMethod("java/lang/Thread", "activeCount", "()I").callInt().value_or(-1);
}

TEST_F(JniStaticMethodTest, GetEnvAttachesAnotherThreadAndDetachesItAtItsEnd) {
    const jint threadsBefore = javaThreadCount();
    JNIEnv* workerEnv = nullptr;
    jint workerResult = 0;
    jint threadsWhileAttached = 0;
    std::thread worker([&] {
        workerEnv = eng::getEnv();
        const eng::JniStaticMethod abs = eng::findStaticMethod("java/lang/Math", "abs", "(I)I");
        workerResult = abs.callInt(static_cast<jint>(-8)).value_or(0);
        // Counted on the worker itself, while it is still attached.
        threadsWhileAttached = javaThreadCount();
    });
    // A thread's own cleanup is finished when join returns, so the count taken afterwards no
    // longer includes the worker.
    worker.join();
    EXPECT_NE(workerEnv, nullptr);
    // A JNIEnv belongs to a single thread, so the worker must have got another one.
    EXPECT_NE(workerEnv, jvmtest::env());
    EXPECT_EQ(workerResult, 8);
    EXPECT_EQ(threadsWhileAttached, threadsBefore + 1);
    EXPECT_EQ(javaThreadCount(), threadsBefore);
}

TEST_F(JniStaticMethodTest, WithoutAVmEveryLookupFails) {
    eng::setJavaVM(nullptr);
    EXPECT_EQ(eng::getEnv(), nullptr);
    EXPECT_FALSE(eng::findStaticMethod("java/lang/Math", "abs", "(I)I"));
    eng::setJavaVM(jvmtest::vm());
    // The main thread stayed attached to the VM all along, so it gets the same environment back.
    EXPECT_EQ(eng::getEnv(), jvmtest::env());
}

TEST_F(JniStaticMethodTest, LocalStringsCarryUtf8TextIntoJava) {
    // Four-byte sequences and an embedded zero are the cases where Java's modified UTF-8 differs
    // from the standard form. The last text gives its length, 3 + 1 + 6 = 10, because a plain
    // literal would end at the zero.
    const std::vector<std::string> texts = {
        "",
        "CgkI8pXq4ZwXEAIQAQ",
        "caf\xC3\xA9",
        "\xE6\x8E\x92\xE8\xA1\x8C\xE6\xA6\x9C",
        "\xF0\x9F\x98\x80 and \xF0\x90\x80\x80",
        std::string("nul\0inside", 10),
    };
    for (const std::string& text : texts) {
        const eng::JniLocalString javaText(jvmtest::env(), text);
        ASSERT_NE(javaText.get(), nullptr);
        EXPECT_EQ(jvmtest::toUtf8(jvmtest::env(), javaText.get()), text);
    }
}

} // namespace
