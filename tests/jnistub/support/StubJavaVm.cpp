/*
 * Imitates the small part of a Java VM that the native code calls, so that JNI code can run
 * without Java. Tests define classes and methods, the native side reaches them through the two
 * function tables, and every method call is stored as text for takeCalls(). Classes, log,
 * exception flag and counters sit in one State behind a mutex, while attachment is kept per
 * thread. Functions that touch State take the lock themselves, apart from newLocal, whose callers
 * already hold it.
 */
#include "support/StubJavaVm.h"

#include "tests/support/Utf16ToUtf8.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>

namespace jnistub {

namespace {

// What a jobject of the stub points to.
struct StubObject {
    enum class Kind { Class, String } kind;
    std::string text; // the class name or the string's UTF-8 text
};

// The methods are held by pointer because a jmethodID is the address of its StubMethod, which must
// not move when the vector grows. Defining the class again or calling reset() destroys them, so
// ids found earlier must not be used afterwards.
struct StubClass {
    std::vector<std::unique_ptr<StubMethod>> methods;
};

struct State {
    std::mutex mutex;
    std::map<std::string, StubClass> classes;
    // References handed out and not yet deleted; what remains here is a leak.
    std::set<StubObject*> liveObjects;
    std::vector<std::string> calls;
    // Compared with the method name alone, so methods of that name throw in every class and with
    // every signature.
    std::string throwingMethod;
    jint intAnswer = 0;
    // One flag for all threads, whereas a real VM keeps a pending exception per thread.
    bool pending = false;
    int attaches = 0;
    int detaches = 0;
};

State& state() {
    static State* const instance = new State; // used by threads that end after main
    return *instance;
}

thread_local bool tAttached = false;

// The caller must hold the state mutex. The object lives until deleteLocalRef gets it.
StubObject* newLocal(StubObject::Kind kind, std::string text) {
    auto* object = new StubObject{kind, std::move(text)};
    state().liveObjects.insert(object);
    return object;
}

// Reads the arguments of `signature` from `args` as a VM does: in varargs, booleans, bytes,
// chars and shorts come promoted to int and floats to double.
std::string describeArguments(std::string_view signature, va_list args) {
    std::string out;
    std::size_t i = 1; // after '('
    // Each round handles one parameter and leaves i at the next. For "(ZLjava/lang/String;J)V" it
    // stops at Z, at L and at J, and a call may give "true,text,5".
    while (i < signature.size() && signature[i] != ')') {
        if (!out.empty()) {
            out += ',';
        }
        const char type = signature[i];
        switch (type) {
        case 'Z':
            out += va_arg(args, int) != 0 ? "true" : "false";
            break;
        case 'B':
        case 'C':
        case 'S':
        case 'I':
            out += std::to_string(va_arg(args, int));
            break;
        case 'J':
            out += std::to_string(static_cast<long long>(va_arg(args, jlong)));
            break;
        case 'F':
        case 'D':
            out += std::to_string(va_arg(args, double));
            break;
        case 'L':
        case '[': {
            // Strings and classes both carry their text, so either can be written without looking
            // at the kind.
            const auto* object = reinterpret_cast<const StubObject*>(va_arg(args, jobject));
            out += object == nullptr ? "null" : object->text;
            break;
        }
        default:
            out += '?';
        }
        // An array is a single argument: "[[I" skips to I, and "[Ljava/lang/String;" skips to L
        // and then, below, to the semicolon that ends the class name.
        if (type == '[') {
            while (signature[i] == '[') {
                ++i;
            }
        }
        if (signature[i] == 'L') {
            i = signature.find(';', i);
        }
        ++i;
    }
    return out;
}

// ---- the environment ----

jclass JNICALL findClass(JNIEnv*, const char* name) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.classes.count(name) == 0) {
        s.pending = true; // java.lang.NoClassDefFoundError
        return nullptr;
    }
    return reinterpret_cast<jclass>(newLocal(StubObject::Kind::Class, name));
}

jmethodID JNICALL getStaticMethodId(JNIEnv*, jclass javaClass, const char* name,
                                    const char* signature) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    const auto* object = reinterpret_cast<const StubObject*>(javaClass);
    // A null class takes the same way out as an unknown one and ends with a pending exception.
    const auto found = object ? s.classes.find(object->text) : s.classes.end();
    if (found != s.classes.end()) {
        for (const auto& method : found->second.methods) {
            if (method->name == name && method->signature == signature) {
                return reinterpret_cast<jmethodID>(method.get());
            }
        }
    }
    s.pending = true; // java.lang.NoSuchMethodError
    return nullptr;
}

void call(jmethodID id, va_list args) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    const auto* method = reinterpret_cast<const StubMethod*>(id);
    // Logged before the check for a throw, so a throwing call is recorded too, for example as
    // "reportScore(x,1)".
    s.calls.push_back(method->name + "(" + describeArguments(method->signature, args) + ")");
    if (method->name == s.throwingMethod) {
        s.pending = true;
    }
}

void JNICALL callStaticVoidMethodV(JNIEnv*, jclass, jmethodID method, va_list args) {
    call(method, args);
}

jint JNICALL callStaticIntMethodV(JNIEnv*, jclass, jmethodID method, va_list args) {
    // call() has released the mutex when it returns. The lock below must not be taken earlier,
    // because std::mutex cannot be locked twice by one thread.
    call(method, args);
    std::lock_guard lock(state().mutex);
    // An exception gives 0, which looks like an ordinary answer; the caller has to ask
    // ExceptionCheck.
    return state().pending ? 0 : state().intAnswer;
}

jstring JNICALL newString(JNIEnv*, const jchar* units, jsize length) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // The length is passed along, so the units need no terminator.
    return reinterpret_cast<jstring>(
        newLocal(StubObject::Kind::String, utf16ToUtf8(units, static_cast<std::size_t>(length))));
}

void JNICALL deleteLocalRef(JNIEnv*, jobject object) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto* stubObject = reinterpret_cast<StubObject*>(object);
    // Only a reference still in the set is freed, so null or a reference deleted before changes
    // nothing.
    if (s.liveObjects.erase(stubObject) == 1) {
        delete stubObject;
    }
}

jboolean JNICALL exceptionCheck(JNIEnv*) {
    std::lock_guard lock(state().mutex);
    return state().pending ? JNI_TRUE : JNI_FALSE;
}

void JNICALL exceptionClear(JNIEnv*) {
    std::lock_guard lock(state().mutex);
    state().pending = false;
}

void JNICALL exceptionDescribe(JNIEnv*) {
    // The flag stays set; exceptionClear and reset() are what drop it.
    std::fputs("jnistub: a Java exception is pending\n", stderr);
}

JNINativeInterface_ makeEnvironmentFunctions() {
    // Entries not set below stay null, so native code that starts to use another JNI function
    // needs it added here. The V forms are enough for variadic calls, which the C++ JNIEnv
    // wrappers forward to them.
    JNINativeInterface_ functions{};
    functions.FindClass = findClass;
    functions.GetStaticMethodID = getStaticMethodId;
    functions.CallStaticVoidMethodV = callStaticVoidMethodV;
    functions.CallStaticIntMethodV = callStaticIntMethodV;
    functions.NewString = newString;
    functions.DeleteLocalRef = deleteLocalRef;
    functions.ExceptionCheck = exceptionCheck;
    functions.ExceptionClear = exceptionClear;
    functions.ExceptionDescribe = exceptionDescribe;
    return functions;
}

const JNINativeInterface_ kEnvironmentFunctions = makeEnvironmentFunctions();
JNIEnv gEnv{&kEnvironmentFunctions};

// ---- the VM ----

jint JNICALL getEnvOfThread(JavaVM*, void** env, jint version) {
    // Versions 1.1 to 1.6 are accepted; JNI_VERSION_1_8, for one, gets JNI_EVERSION and a null
    // environment.
    if (version < JNI_VERSION_1_1 || version > JNI_VERSION_1_6) {
        *env = nullptr;
        return JNI_EVERSION;
    }
    *env = tAttached ? &gEnv : nullptr;
    return tAttached ? JNI_OK : JNI_EDETACHED;
}

jint JNICALL attachCurrentThread(JavaVM*, void** env, void*) {
    // Attaching an attached thread succeeds without being counted, so attaches counts real changes
    // only.
    if (!tAttached) {
        tAttached = true;
        std::lock_guard lock(state().mutex);
        ++state().attaches;
    }
    *env = &gEnv;
    return JNI_OK;
}

jint JNICALL detachCurrentThread(JavaVM*) {
    // A thread that is not attached gets an error and does not count as a detach.
    if (!tAttached) {
        return JNI_EDETACHED;
    }
    tAttached = false;
    std::lock_guard lock(state().mutex);
    ++state().detaches;
    return JNI_OK;
}

JNIInvokeInterface_ makeVmFunctions() {
    JNIInvokeInterface_ functions{};
    functions.GetEnv = getEnvOfThread;
    functions.AttachCurrentThread = attachCurrentThread;
    functions.DetachCurrentThread = detachCurrentThread;
    return functions;
}

const JNIInvokeInterface_ kVmFunctions = makeVmFunctions();
JavaVM gVm{&kVmFunctions};

} // namespace

JavaVM* vm() {
    // The first thread to call vm() becomes attached, like the thread that creates a real VM, and
    // is not counted. The static initialiser runs once, so later calls from other threads leave
    // those detached.
    static const bool creatorAttached = (tAttached = true);
    static_cast<void>(creatorAttached);
    return &gVm;
}

JNIEnv* env() {
    return &gEnv;
}

void defineClass(const std::string& name, std::vector<StubMethod> methods) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Creates the class or takes the existing one, whose methods are then replaced and not added
    // to.
    StubClass& javaClass = s.classes[name];
    javaClass.methods.clear();
    for (StubMethod& method : methods) {
        javaClass.methods.push_back(std::make_unique<StubMethod>(std::move(method)));
    }
}

// Live references and the attach and detach counts are left alone, so leaks stay visible and tests
// must compare the counts with earlier values.
void reset() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.classes.clear();
    s.calls.clear();
    s.throwingMethod.clear();
    s.intAnswer = 0;
    s.pending = false;
}

std::vector<std::string> takeCalls() {
    std::lock_guard lock(state().mutex);
    // Reading and emptying happen under one lock, so a call logged by another thread is not lost
    // between them.
    return std::exchange(state().calls, {});
}

void throwFrom(const std::string& method) {
    std::lock_guard lock(state().mutex);
    // Replaces the name set before, so one method name at a time can throw.
    state().throwingMethod = method;
}

void answerInt(jint answer) {
    std::lock_guard lock(state().mutex);
    state().intAnswer = answer;
}

int liveLocalReferences() {
    std::lock_guard lock(state().mutex);
    // Counts the references of all threads, class references as well as strings.
    return static_cast<int>(state().liveObjects.size());
}

bool exceptionPending() {
    std::lock_guard lock(state().mutex);
    return state().pending;
}

int attachCount() {
    std::lock_guard lock(state().mutex);
    return state().attaches;
}

int detachCount() {
    std::lock_guard lock(state().mutex);
    return state().detaches;
}

} // namespace jnistub
