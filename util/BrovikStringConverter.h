#pragma once

#include "engine/math/Color3B.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

#include <cstdint>
#include <string>
#include <vector>

// Converts numbers, truth values and the engine's geometry and colour values to text and back.
// Every member uses the classic "C" number format, whatever the process's global locale is, so
// scores never show digit grouping and saved text reads back the same everywhere.
class BrovikStringConverter {
public:
    BrovikStringConverter() = delete;

    // Numbers are written into a fresh stream: width and fill are applied, `flags` (standard
    // std::ios_base format bits) is ORed into the default flags. The float overload sets the
    // stream precision first.
    static std::string toString(float value, std::uint16_t precision, std::uint16_t width = 0,
                                char fill = ' ', std::uint32_t flags = 0);
    static std::string toString(std::int32_t value, std::uint16_t width = 0, char fill = ' ',
                                std::uint32_t flags = 0);
    static std::string toString(std::uint32_t value, std::uint16_t width = 0, char fill = ' ',
                                std::uint32_t flags = 0);
    static std::string toString(std::uint64_t value, std::uint16_t width = 0, char fill = ' ',
                                std::uint32_t flags = 0);
    static std::string toString(std::int64_t value, std::uint16_t width = 0, char fill = ' ',
                                std::uint32_t flags = 0);

    // "true"/"false", or "yes"/"no" when yesNo is set.
    static std::string toString(bool value, bool yesNo = false);

    // Blank-separated fields: floats with six decimals, colour channels as integers.
    static std::string toString(const eng::Rect& rect);
    static std::string toString(const eng::Size& size);
    static std::string toString(const eng::Vec2& point);
    static std::string toString(const eng::Color3B& color);

    // Display text of an attribute value: attributes 17-27 and 30 hold hundredths of a percent
    // and show as a percentage with one decimal, 10-16, 28 and 29 show the plain number, all
    // other attributes show nothing.
    static std::string attrValToString(std::uint32_t attribute, std::uint32_t value);

    // Stream extraction of one value; a failed extraction (no number, out of range) gives
    // the default. Text after the number is ignored.
    static float parseReal(const std::string& text, float defaultValue);
    static std::int32_t parseInt(const std::string& text, std::int32_t defaultValue);
    static std::uint32_t parseUnsignedInt(const std::string& text, std::uint32_t defaultValue);
    static std::int64_t parseLong(const std::string& text, std::int64_t defaultValue);
    static std::int64_t parseInt64(const std::string& text, std::int64_t defaultValue);
    static std::uint64_t parseUnsignedLong(const std::string& text, std::uint64_t defaultValue);
    static std::uint64_t parseSizeT(const std::string& text, std::uint64_t defaultValue);

    // Exact, case-sensitive: "true"/"yes"/"1" and "false"/"no"/"0"; anything else the default.
    static bool parseBool(const std::string& text, bool defaultValue);

    // Blank-separated fields read from the start; reading stops at the first field that is not
    // a number and the unread fields stay 0. Colour channels keep the low 8 bits of each int.
    static eng::Rect parseRect(const std::string& text);
    static eng::Vec2 parsePoint(const std::string& text);
    static eng::Size parseSize(const std::string& text);
    static eng::Color3B parseColor3B(const std::string& text);

    // Append one value per separated piece (empty or non-numeric pieces give 0); the list is
    // not cleared.
    static void parseVectorForColon(const std::string& text, std::vector<std::uint32_t>& values);
    static void parseVectorForUnderline(const std::string& text,
                                        std::vector<std::uint32_t>& values);
    // Comma-separated groups, each an underscore-separated list.
    static void parseVector(const std::string& text, std::vector<std::uint32_t>& values);
};
