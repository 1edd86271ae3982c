#pragma once

#include <jni.h>

#include <string>
#include <vector>

// A Java VM of our own for the JNI support where no real one runs (cross builds under
// qemu-user): the few VM and environment functions the game calls, over classes whose static
// methods only record their calls. Arguments are read back from the call's va_list by the
// method's signature, the way a VM reads them, so the calling convention of every architecture
// is exercised. One VM per process; every function is safe from any thread.
namespace jnistub {

struct StubMethod {
    std::string name;
    std::string signature;
};

// The VM and the environment it gives every attached thread. The thread that calls vm() first
// counts as attached (a VM's creating thread is).
JavaVM* vm();
JNIEnv* env();

// Defines a class (slash-separated name) with these static methods; a class defined again
// replaces the earlier one. Other classes and methods are missing: looking one up fails with a
// pending exception.
void defineClass(const std::string& name, std::vector<StubMethod> methods);
// Forgets every class and call, answers 0 and throws nowhere.
void reset();

// Calls recorded since the last take, oldest first, as "name(arg,arg)": strings as their UTF-8
// text, booleans as true/false, numbers in decimal.
std::vector<std::string> takeCalls();
// Makes the named method throw after it recorded its call; "" makes none throw.
void throwFrom(const std::string& method);
// What every int method answers from now on.
void answerInt(jint answer);

// Local references handed out and not deleted yet, and whether an exception is pending.
int liveLocalReferences();
bool exceptionPending();
// Threads attached and detached through the VM since the start.
int attachCount();
int detachCount();

} // namespace jnistub
