#include "TestJvm.h"

#include "tests/support/Utf16ToUtf8.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace jvmtest {

namespace {

JavaVM* gVm = nullptr;
JNIEnv* gEnv = nullptr;

std::mutex& outputMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& output() {
    static std::string text;
    return text;
}

// The VM prints through this hook instead of its own stdout (the "vfprintf" option): kept for
// the tests and passed on to the terminal.
jint JNICALL captureVfprintf(FILE* stream, const char* format, va_list args) {
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) {
        return length;
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    std::fputs(text.c_str(), stream);
    const std::lock_guard lock(outputMutex());
    output() += text;
    return length;
}

} // namespace

void JvmEnvironment::SetUp() {
    std::string classPath = std::string("-Djava.class.path=") + BROVIK_JVM_CLASS_PATH;
    std::vector<JavaVMOption> options = {
        {classPath.data(), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        // The VM would stop the process on SIGINT and SIGTERM; ctest's timeout should see it.
        {const_cast<char*>("-Xrs"), nullptr},
        // A small heap and one collector thread keep the VM light under the sanitizers.
        {const_cast<char*>("-Xmx128m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureVfprintf)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    void* env = nullptr;
    const jint status = JNI_CreateJavaVM(&gVm, &env, &args);
    ASSERT_EQ(status, JNI_OK) << "JNI_CreateJavaVM failed";
    gEnv = static_cast<JNIEnv*>(env);
}

void JvmEnvironment::TearDown() {
    // The VM stays up until the process ends: DestroyJavaVM would wait for the VM's own
    // threads, and nothing runs after the tests.
}

JavaVM* vm() {
    return gVm;
}

JNIEnv* env() {
    return gEnv;
}

std::string vmOutput() {
    const std::lock_guard lock(outputMutex());
    return output();
}

void clearVmOutput() {
    const std::lock_guard lock(outputMutex());
    output().clear();
}

void JvmTest::SetUp() {
    ASSERT_NE(env(), nullptr) << "no Java VM";
    clearVmOutput();
}

void JvmTest::TearDown() {
    if (env() == nullptr) {
        return;
    }
    EXPECT_FALSE(env()->ExceptionCheck()) << "a Java exception is left pending";
    env()->ExceptionClear();
    // Any JNI call makes -Xcheck:jni look at the local references of the frame.
    env()->ExceptionCheck();
    const std::string printed = vmOutput();
    EXPECT_EQ(printed.find("WARNING"), std::string::npos) << "the VM warned:\n" << printed;
}

std::string toUtf8(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return {};
    }
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (chars == nullptr) {
        env->ExceptionClear();
        return {};
    }
    std::string out = utf16ToUtf8(chars, static_cast<std::size_t>(length));
    env->ReleaseStringChars(text, chars);
    return out;
}

} // namespace jvmtest
