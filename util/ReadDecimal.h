#pragma once

#include <charconv>

// std::from_chars for floating point (general format), which not every C++ library has:
// libc++ 14, the Android NDK's library, lacks it. Reads the longest prefix of [first, last)
// that is an optional '-', digits with an optional point and an optional exponent, or "inf",
// "infinity", "nan" in any case. No leading blanks, no '+', no hexadecimal, never the locale's
// decimal point. Gives the nearest value, invalid_argument (ptr == first) when no number starts
// at first, and result_out_of_range when the number does not fit (value then unchanged).
std::from_chars_result readDecimal(const char* first, const char* last, float& value);
std::from_chars_result readDecimal(const char* first, const char* last, double& value);
