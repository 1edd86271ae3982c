#include "util/ReadDecimal.h"

#include <cerrno>
#include <string>
#include <system_error>

// POSIX: newlocale and the strto*_l calls that take an explicit locale.
#include <locale.h>
#include <stdlib.h>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Length of the case-insensitive word at p, or 0 when the text there is something else.
std::size_t matchWord(const char* p, const char* last, const char* word) {
    std::size_t n = 0;
    for (; word[n] != '\0'; ++n) {
        if (p + n == last || lower(p[n]) != word[n]) {
            return 0;
        }
    }
    return n;
}

// Length of the number at p: digits, an optional point, more digits (one digit at least),
// then an exponent only when it is complete ("1e" reads as "1").
std::size_t matchFinite(const char* p, const char* last) {
    const char* q = p;
    std::size_t digits = 0;
    for (; q != last && isDigit(*q); ++q) {
        ++digits;
    }
    if (q != last && *q == '.') {
        ++q;
        for (; q != last && isDigit(*q); ++q) {
            ++digits;
        }
    }
    if (digits == 0) {
        return 0;
    }
    if (q != last && (*q == 'e' || *q == 'E')) {
        const char* e = q + 1;
        if (e != last && (*e == '+' || *e == '-')) {
            ++e;
        }
        if (e != last && isDigit(*e)) {
            for (; e != last && isDigit(*e); ++e) {
            }
            q = e;
        }
    }
    return static_cast<std::size_t>(q - p);
}

// Length of the whole match at first, sign included, or 0.
std::size_t matchNumber(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') {
        ++p;
    }
    std::size_t n = matchFinite(p, last);
    if (n == 0) {
        n = matchWord(p, last, "infinity");
    }
    if (n == 0) {
        n = matchWord(p, last, "inf");
    }
    if (n == 0) {
        n = matchWord(p, last, "nan");
    }
    return n == 0 ? 0 : static_cast<std::size_t>(p - first) + n;
}

locale_t classicCLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

float convert(const char* text, char** end, locale_t c, float) {
    return c ? strtof_l(text, end, c) : strtof(text, end);
}

double convert(const char* text, char** end, locale_t c, double) {
    return c ? strtod_l(text, end, c) : strtod(text, end);
}

template <typename T>
std::from_chars_result read(const char* first, const char* last, T& value) {
    const std::size_t length = matchNumber(first, last);
    if (length == 0) {
        return {first, std::errc::invalid_argument};
    }
    // The C library converts exactly (correct rounding); it is given only the matched text, so
    // it can read nothing else.
    const std::string text(first, length);
    char* end = nullptr;
    const int savedErrno = errno;
    errno = 0;
    const T converted = convert(text.c_str(), &end, classicCLocale(), T{});
    const bool outOfRange = errno == ERANGE;
    errno = savedErrno;
    if (outOfRange) {
        return {first + length, std::errc::result_out_of_range};
    }
    value = converted;
    return {first + length, std::errc()};
}

} // namespace

std::from_chars_result readDecimal(const char* first, const char* last, float& value) {
    return read(first, last, value);
}

std::from_chars_result readDecimal(const char* first, const char* last, double& value) {
    return read(first, last, value);
}
