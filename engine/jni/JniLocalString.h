#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace eng {

// A Java string made from UTF-8 text for one JNI call; the local reference is deleted with this
// object. The text goes over as UTF-16, so every code point arrives as written (the VM's own
// NewStringUTF expects its modified UTF-8 and rejects four-byte sequences); each malformed
// byte sequence becomes U+FFFD.
class JniLocalString {
public:
    JniLocalString(JNIEnv* env, std::string_view utf8);
    ~JniLocalString();

    JniLocalString(const JniLocalString&) = delete;
    JniLocalString& operator=(const JniLocalString&) = delete;

    // nullptr when the VM could not make the string (out of memory; its error is cleared).
    jstring get() const { return string_; }

private:
    JNIEnv* env_;
    jstring string_ = nullptr;
};

// UTF-8 to UTF-16; each maximal malformed subsequence (stray continuation byte, overlong form,
// surrogate, code point above U+10FFFF, truncated sequence) becomes one U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);

} // namespace eng
