#pragma once

#include <string>
#include <vector>

namespace jvmtest {

// The record and the controls of the Java test class com.Quendal.tools.utils (java/).

// The calls recorded since the last take, as "name(arg,arg)", oldest first.
std::vector<std::string> takeCalls();
// Makes the named Java method throw after recording its call; "" makes none throw.
void throwFrom(const std::string& method);
// What utils.isZh answers from now on.
void answerIsZh(int answer);

} // namespace jvmtest
