#include "util/BrovikStringConverter.h"

#include "util/ReadDecimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <ios>
#include <locale>
#include <optional>
#include <sstream>
#include <string_view>

// POSIX: newlocale and the strto*_l calls that take an explicit locale.
#include <locale.h>
#include <stdlib.h>

namespace {

// Writes one number into a stream with the classic locale, so neither the global C++ locale
// nor the C locale can add grouping or change the decimal point.
template <typename T>
std::string streamNumber(T value, std::optional<std::uint16_t> precision, std::uint16_t width,
                         char fill, std::uint32_t flags) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    if (precision) {
        out.precision(*precision);
    }
    out.width(width);
    out.fill(fill);
    if (flags != 0) {
        out.flags(out.flags() | static_cast<std::ios_base::fmtflags>(flags));
    }
    out << value;
    return out.str();
}

// Standard stream extraction of one value; any failure gives the fallback.
template <typename T>
T extractNumber(const std::string& text, T fallback) {
    std::istringstream in;
    in.imbue(std::locale::classic());
    in.str(text);
    T value{};
    in >> value;
    return (in.fail() || in.bad()) ? fallback : value;
}

// "%f" formatting. std::to_chars never looks at any locale. Any float fits: the widest,
// FLT_MAX, takes 39 digits plus sign, point and six decimals.
void appendFixed(std::string& out, float value) {
    std::array<char, 64> buffer{};
#ifdef BROVIK_NO_FLOAT_TO_CHARS
    // A C++ library without it (emscripten's): the C library's, whose only locale there is
    // the "C" one.
    const int length =
        std::snprintf(buffer.data(), buffer.size(), "%.6f", static_cast<double>(value));
    out.append(buffer.data(), static_cast<std::size_t>(std::max(length, 0)));
#else
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                      static_cast<double>(value), std::chars_format::fixed, 6);
    out.append(buffer.data(), result.ptr);
#endif
}

void appendInt(std::string& out, int value) {
    std::array<char, 16> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

// "%f %f ..." of the values, blank-separated.
std::string fixedFields(std::initializer_list<float> values) {
    std::string out;
    for (float value : values) {
        if (!out.empty()) {
            out += ' ';
        }
        appendFixed(out, value);
    }
    return out;
}

// The "C" locale for the strto*_l calls below; created once, never freed. When the C library
// cannot give one (it always can for "C"), a null handle makes the scanners use the plain calls.
locale_t classicCLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Scans blank-separated fields the way sscanf does with "%f %f ..." or "%d %d ...": each
// field skips leading white space, and the first field that does not convert ends the scan.
class FieldScanner {
public:
    explicit FieldScanner(const std::string& text) : cursor_(text.c_str()) {}

    void readFloat(float& field) {
        if (stopped_) {
            return;
        }
        char* end = nullptr;
        const locale_t c = classicCLocale();
        const float value = c ? strtof_l(cursor_, &end, c) : strtof(cursor_, &end);
        if (advance(end)) {
            field = value;
        }
    }

    // Like "%d" into a 32-bit int followed by keeping the low 8 bits; taking the low 8 bits
    // of the 64-bit value gives the same as truncating to int first. Read as long long, not
    // long, which is 32 bits on 32-bit ARM and would saturate where 64-bit builds wrap.
    void readLowByte(std::uint8_t& field) {
        if (stopped_) {
            return;
        }
        char* end = nullptr;
        const locale_t c = classicCLocale();
        const long long value = c ? strtoll_l(cursor_, &end, 10, c) : strtoll(cursor_, &end, 10);
        if (advance(end)) {
            field = static_cast<std::uint8_t>(value);
        }
    }

private:
    // Nothing converted means the field did not match: this and all later fields stay unread.
    bool advance(const char* end) {
        if (end == cursor_) {
            stopped_ = true;
            return false;
        }
        cursor_ = end;
        return true;
    }

    const char* cursor_;
    bool stopped_ = false;
};

// Calls visit for every piece between separators, empty pieces included, so "4:" gives
// "4" and "" and an empty text gives one empty piece.
template <typename Visit>
void forEachPiece(std::string_view text, char separator, Visit visit) {
    std::size_t start = 0;
    while (true) {
        const std::size_t next = text.find(separator, start);
        if (next == std::string_view::npos) {
            visit(text.substr(start));
            return;
        }
        visit(text.substr(start, next - start));
        start = next + 1;
    }
}

void appendSeparated(std::string_view text, char separator, std::vector<std::uint32_t>& values) {
    forEachPiece(text, separator, [&](std::string_view piece) {
        values.push_back(BrovikStringConverter::parseUnsignedInt(std::string(piece), 0));
    });
}

} // namespace

std::string BrovikStringConverter::toString(float value, std::uint16_t precision,
                                            std::uint16_t width, char fill, std::uint32_t flags) {
    return streamNumber(value, precision, width, fill, flags);
}

std::string BrovikStringConverter::toString(std::int32_t value, std::uint16_t width, char fill,
                                            std::uint32_t flags) {
    return streamNumber(value, std::nullopt, width, fill, flags);
}

std::string BrovikStringConverter::toString(std::uint32_t value, std::uint16_t width, char fill,
                                            std::uint32_t flags) {
    return streamNumber(value, std::nullopt, width, fill, flags);
}

std::string BrovikStringConverter::toString(std::uint64_t value, std::uint16_t width, char fill,
                                            std::uint32_t flags) {
    return streamNumber(value, std::nullopt, width, fill, flags);
}

std::string BrovikStringConverter::toString(std::int64_t value, std::uint16_t width, char fill,
                                            std::uint32_t flags) {
    return streamNumber(value, std::nullopt, width, fill, flags);
}

std::string BrovikStringConverter::toString(bool value, bool yesNo) {
    if (yesNo) {
        return value ? "yes" : "no";
    }
    return value ? "true" : "false";
}

std::string BrovikStringConverter::toString(const eng::Rect& rect) {
    return fixedFields({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height});
}

std::string BrovikStringConverter::toString(const eng::Size& size) {
    return fixedFields({size.width, size.height});
}

std::string BrovikStringConverter::toString(const eng::Vec2& point) {
    return fixedFields({point.x, point.y});
}

std::string BrovikStringConverter::toString(const eng::Color3B& color) {
    std::string out;
    appendInt(out, color.r);
    out += ' ';
    appendInt(out, color.g);
    out += ' ';
    appendInt(out, color.b);
    return out;
}

std::string BrovikStringConverter::attrValToString(std::uint32_t attribute, std::uint32_t value) {
    const bool isPercent = (attribute >= 17 && attribute <= 27) || attribute == 30;
    const bool isCount = (attribute >= 10 && attribute <= 16) || attribute == 28 || attribute == 29;
    if (isPercent) {
        // value / 100 is below 2^32 / 100, so both parts fit a signed 32-bit int.
        const auto whole = static_cast<std::int32_t>(value / 100);
        const auto tenth = static_cast<std::int32_t>((value % 100) / 10);
        return toString(whole) + "." + toString(tenth) + "%";
    }
    if (isCount) {
        return toString(value);
    }
    return {};
}

// Stream extraction of a float differs between C++ libraries (libc++ fails on "0.5x", since
// it takes the letters in as part of the number), so it is done here: leading white space,
// an optional sign, a decimal number; text after it is ignored.
float BrovikStringConverter::parseReal(const std::string& text, float defaultValue) {
    const char* p = text.c_str();
    const char* const last = p + text.size();
    while (p != last && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) {
        ++p;
    }
    if (p != last && *p == '+' && p + 1 != last && *(p + 1) != '-') {
        ++p;
    }
    float value = 0.0f;
    const bool read = readDecimal(p, last, value).ec == std::errc();
    return (read && std::isfinite(value)) ? value : defaultValue;
}

std::int32_t BrovikStringConverter::parseInt(const std::string& text, std::int32_t defaultValue) {
    return extractNumber(text, defaultValue);
}

std::uint32_t BrovikStringConverter::parseUnsignedInt(const std::string& text,
                                                      std::uint32_t defaultValue) {
    return extractNumber(text, defaultValue);
}

std::int64_t BrovikStringConverter::parseLong(const std::string& text, std::int64_t defaultValue) {
    return extractNumber(text, defaultValue);
}

std::int64_t BrovikStringConverter::parseInt64(const std::string& text, std::int64_t defaultValue) {
    return parseLong(text, defaultValue);
}

std::uint64_t BrovikStringConverter::parseUnsignedLong(const std::string& text,
                                                       std::uint64_t defaultValue) {
    return extractNumber(text, defaultValue);
}

std::uint64_t BrovikStringConverter::parseSizeT(const std::string& text,
                                                std::uint64_t defaultValue) {
    return parseUnsignedLong(text, defaultValue);
}

bool BrovikStringConverter::parseBool(const std::string& text, bool defaultValue) {
    if (text == "true" || text == "yes" || text == "1") {
        return true;
    }
    if (text == "false" || text == "no" || text == "0") {
        return false;
    }
    return defaultValue;
}

eng::Rect BrovikStringConverter::parseRect(const std::string& text) {
    eng::Rect rect;
    FieldScanner scan(text);
    scan.readFloat(rect.origin.x);
    scan.readFloat(rect.origin.y);
    scan.readFloat(rect.size.width);
    scan.readFloat(rect.size.height);
    return rect;
}

eng::Vec2 BrovikStringConverter::parsePoint(const std::string& text) {
    eng::Vec2 point;
    FieldScanner scan(text);
    scan.readFloat(point.x);
    scan.readFloat(point.y);
    return point;
}

eng::Size BrovikStringConverter::parseSize(const std::string& text) {
    eng::Size size;
    FieldScanner scan(text);
    scan.readFloat(size.width);
    scan.readFloat(size.height);
    return size;
}

eng::Color3B BrovikStringConverter::parseColor3B(const std::string& text) {
    eng::Color3B color;
    FieldScanner scan(text);
    scan.readLowByte(color.r);
    scan.readLowByte(color.g);
    scan.readLowByte(color.b);
    return color;
}

void BrovikStringConverter::parseVectorForColon(const std::string& text,
                                                std::vector<std::uint32_t>& values) {
    appendSeparated(text, ':', values);
}

void BrovikStringConverter::parseVectorForUnderline(const std::string& text,
                                                    std::vector<std::uint32_t>& values) {
    appendSeparated(text, '_', values);
}

void BrovikStringConverter::parseVector(const std::string& text,
                                        std::vector<std::uint32_t>& values) {
    forEachPiece(text, ',', [&](std::string_view group) {
        parseVectorForUnderline(std::string(group), values);
    });
}
