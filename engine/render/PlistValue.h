#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// One value of an XML property list (the format sprite-sheet packers export): a dictionary,
// array, string, number or boolean, with the whole tree below it.
class PlistValue {
public:
    enum class Kind { String, Integer, Real, Boolean, Date, Data, Array, Dict };

    // The root value of a property-list document; nullopt if the XML is malformed, the
    // root is not <plist>, or an element is not a property-list value.
    [[nodiscard]] static std::optional<PlistValue> parse(std::string_view xml);

    Kind kind() const { return kind_; }

    // The value stored under `key` of a dictionary; nullptr if absent or not a dictionary.
    const PlistValue* find(std::string_view key) const;
    // The first of `keys` present in a dictionary (for keys named differently across
    // format versions).
    const PlistValue* findAny(std::initializer_list<std::string_view> keys) const;

    // Keys and values of a dictionary, in file order (same length); items of an array.
    const std::vector<std::string>& keys() const { return keys_; }
    const std::vector<PlistValue>& items() const { return items_; }

    // The text of a string, date or data value; nullopt for other kinds.
    std::optional<std::string> asString() const;
    // An integer, or a real with no fraction part.
    std::optional<std::int64_t> asInteger() const;
    std::optional<double> asReal() const;
    std::optional<bool> asBoolean() const;

private:
    static std::optional<PlistValue> read(std::string_view xml);

    Kind kind_ = Kind::String;
    std::string text_;
    bool boolean_ = false;
    std::vector<std::string> keys_;
    std::vector<PlistValue> items_;

    friend class PlistReader;
};

} // namespace eng
