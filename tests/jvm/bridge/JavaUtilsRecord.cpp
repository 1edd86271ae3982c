/*
 * Reads and steers the Java test class through plain JNI, without the engine's own JNI wrapper, so
 * the checks don't rest on the code they test. The functions share withUtilsMethod, which looks up
 * the class and method anew, runs the given call and turns a failed lookup or a Java exception
 * into a test failure. They use the environment of the thread that created the VM, so they must be
 * called on that thread.
 */
#include "JavaUtilsRecord.h"

#include "support/TestJvm.h"

#include <gtest/gtest.h>

#include <sstream>

namespace jvmtest {

namespace {

constexpr const char* kUtilsClass = "com/Quendal/tools/utils";

// Runs `call` with the class and the static method, then checks that nothing is pending.
template <typename Call>
void withUtilsMethod(const char* name, const char* signature, Call call) {
    JNIEnv* jni = env();
    jclass utils = jni->FindClass(kUtilsClass);
    if (utils == nullptr) {
        // ExceptionDescribe also clears the exception, so later JNI calls are allowed again.
        jni->ExceptionDescribe();
        ADD_FAILURE() << "the Java test class is not on the class path";
        return;
    }
    jmethodID method = jni->GetStaticMethodID(utils, name, signature);
    if (method == nullptr) {
        jni->ExceptionDescribe();
        ADD_FAILURE() << "utils." << name << signature << " is missing";
    } else {
        call(jni, utils, method);
        if (jni->ExceptionCheck()) {
            jni->ExceptionDescribe();
            ADD_FAILURE() << "utils." << name << " threw";
        }
    }
    jni->DeleteLocalRef(utils);
}

} // namespace

std::vector<std::string> takeCalls() {
    std::string joined;
    withUtilsMethod(
        "takeCalls", "()Ljava/lang/String;", [&](JNIEnv* jni, jclass utils, jmethodID method) {
            auto text = static_cast<jstring>(jni->CallStaticObjectMethod(utils, method));
            // The exception stays pending on purpose: withUtilsMethod reports it after the lambda
            // returns, and the result is then an empty list.
            if (jni->ExceptionCheck()) {
                return;
            }
            joined = toUtf8(jni, text);
            jni->DeleteLocalRef(text);
        });
    std::vector<std::string> calls;
    std::istringstream lines(joined);
    // Java hands over one call per line, so an argument must not contain a newline. Empty text
    // gives no calls.
    for (std::string line; std::getline(lines, line);) {
        calls.push_back(line);
    }
    return calls;
}

void throwFrom(const std::string& method) {
    withUtilsMethod("throwFrom", "(Ljava/lang/String;)V",
                    [&](JNIEnv* jni, jclass utils, jmethodID id) {
                        jstring name = jni->NewStringUTF(method.c_str());
                        jni->CallStaticVoidMethod(utils, id, name);
                        jni->DeleteLocalRef(name);
                    });
}

void answerIsZh(int answer) {
    withUtilsMethod("answerIsZh", "(I)V", [&](JNIEnv* jni, jclass utils, jmethodID id) {
        jni->CallStaticVoidMethod(utils, id, static_cast<jint>(answer));
    });
}

} // namespace jvmtest
