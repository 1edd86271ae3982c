#include "engine/jni/JniLocalString.h"

#include "engine/jni/JniEnvironment.h"

#include <cstdint>

namespace eng {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Decodes one well-formed sequence at the front of `in` (Unicode's table of well-formed UTF-8
// byte sequences). Sets `length` to the bytes used: the whole sequence, or on failure the
// bytes of the malformed prefix (at least 1), and returns U+FFFD.
char32_t decodeOne(std::string_view in, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(in[i]); };
    const std::uint8_t lead = byte(0);
    length = 1;
    if (lead < 0x80) {
        return lead;
    }
    std::size_t count = 0;
    char32_t code = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 2;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 3;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;  // no overlong forms
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        return kReplacement;
    }
    for (std::size_t i = 1; i <= count; ++i) {
        if (i >= in.size()) {
            return kReplacement;
        }
        const std::uint8_t next = byte(i);
        const bool inRange =
            i == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
        if (!inRange) {
            return kReplacement;
        }
        code = (code << 6) | (next & 0x3F);
        length = i + 1;
    }
    return code;
}

} // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        std::size_t length = 0;
        const char32_t code = decodeOne(utf8, length);
        if (code >= 0x10000) {
            const char32_t offset = code - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        utf8.remove_prefix(length);
    }
    return out;
}

JniLocalString::JniLocalString(JNIEnv* env, std::string_view utf8) : env_(env) {
    if (env_ == nullptr) {
        return;
    }
    const std::u16string text = utf8ToUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    string_ = env_->NewString(reinterpret_cast<const jchar*>(text.data()),
                              static_cast<jsize>(text.size()));
    if (string_ == nullptr) {
        clearPendingException(env_);
    }
}

JniLocalString::~JniLocalString() {
    if (string_ != nullptr) {
        env_->DeleteLocalRef(string_);
    }
}

} // namespace eng
