/*
 * Turns property-list XML into a tree of values and answers typed queries on it. pugixml parses
 * the text, then PlistReader descends from the first element under the plist root, with read and
 * readDict calling each other for nested values. Names and text are copied into the tree, so it
 * outlives the pugixml document. One unacceptable element fails the whole parse. Numbers stay as
 * text until an accessor converts them, so a malformed number shows up as nullopt from asInteger
 * or asReal, not from parse.
 */
#include "engine/render/PlistValue.h"

#include "util/ReadDecimal.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstring>

namespace eng {

// Builds PlistValue trees from pugixml nodes; a class so that it may fill the private fields.
class PlistReader {
public:
    // Deeper nesting than any sheet needs is refused, so a hostile file cannot exhaust the stack.
    static constexpr int kMaxDepth = 64;

    static std::optional<PlistValue> read(const pugi::xml_node& node, int depth) {
        // The root has depth 0 and each nested value adds one, so depth 64 is still read and depth
        // 65 fails the parse.
        if (depth > kMaxDepth || node.type() != pugi::node_element) {
            return std::nullopt;
        }
        const char* name = node.name();
        PlistValue value;
        if (std::strcmp(name, "dict") == 0) {
            value.kind_ = PlistValue::Kind::Dict;
            return readDict(node, depth, value) ? std::optional(std::move(value)) : std::nullopt;
        }
        if (std::strcmp(name, "array") == 0) {
            value.kind_ = PlistValue::Kind::Array;
            for (const pugi::xml_node& child : node.children()) {
                // Stray text between elements is a node too, but not an item.
                if (child.type() != pugi::node_element) {
                    continue;
                }
                auto item = read(child, depth + 1);
                if (!item) {
                    return std::nullopt;
                }
                value.items_.push_back(std::move(*item));
            }
            return value;
        }
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            value.kind_ = PlistValue::Kind::Boolean;
            value.boolean_ = name[0] == 't';
            return value;
        }
        static constexpr std::pair<const char*, PlistValue::Kind> kScalars[] = {
            {"string", PlistValue::Kind::String}, {"integer", PlistValue::Kind::Integer},
            {"real", PlistValue::Kind::Real},     {"date", PlistValue::Kind::Date},
            {"data", PlistValue::Kind::Data},
        };
        for (const auto& [tag, kind] : kScalars) {
            if (std::strcmp(name, tag) == 0) {
                value.kind_ = kind;
                value.text_ = node.child_value();
                if (kind == PlistValue::Kind::Integer || kind == PlistValue::Kind::Real) {
                    // The number accessors insist on using up the whole text, so a line break
                    // around the digits would make the value unreadable. Strings, dates and data
                    // keep their whitespace.
                    trim(value.text_);
                }
                return value;
            }
        }
        return std::nullopt;
    }

private:
    static void trim(std::string& s) {
        const char* kSpace = " \t\r\n";
        // For blank text the first search gives npos and the erase empties the string; the second
        // search then gives npos too, and npos + 1 wraps to 0, so erasing from there is valid.
        s.erase(0, s.find_first_not_of(kSpace));
        s.erase(s.find_last_not_of(kSpace) + 1);
    }

    // A dictionary alternates <key> elements and values.
    static bool readDict(const pugi::xml_node& node, int depth, PlistValue& dict) {
        // Flips after each element, so a key and its value land at the same index of keys_ and
        // items_, which find relies on. On failure the half-filled dictionary is discarded by
        // read.
        bool expectKey = true;
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (expectKey) {
                if (std::strcmp(child.name(), "key") != 0) {
                    return false;
                }
                dict.keys_.emplace_back(child.child_value());
            } else {
                auto item = read(child, depth + 1);
                if (!item) {
                    return false;
                }
                dict.items_.push_back(std::move(*item));
            }
            expectKey = !expectKey;
        }
        return expectKey; // a trailing key without a value is malformed
    }
};

std::optional<PlistValue> PlistValue::parse(std::string_view xml) {
    // Nothing a file holds may escape as an exception (pugixml throws only out of memory).
    try {
        return read(xml);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<PlistValue> PlistValue::read(std::string_view xml) {
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size())) {
        return std::nullopt;
    }
    const pugi::xml_node plist = document.child("plist");
    if (!plist) {
        return std::nullopt;
    }
    for (const pugi::xml_node& child : plist.children()) {
        if (child.type() == pugi::node_element) {
            return PlistReader::read(child, 0);
        }
    }
    return std::nullopt;
}

const PlistValue* PlistValue::find(std::string_view key) const {
    if (kind_ != Kind::Dict) {
        return nullptr;
    }
    // Duplicate keys are kept by the reader; the first in file order wins here.
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) {
            return &items_[i];
        }
    }
    return nullptr;
}

const PlistValue* PlistValue::findAny(std::initializer_list<std::string_view> keys) const {
    // Priority follows the order of the arguments, not the order of the file.
    for (std::string_view key : keys) {
        if (const PlistValue* value = find(key)) {
            return value;
        }
    }
    return nullptr;
}

std::optional<std::string> PlistValue::asString() const {
    if (kind_ == Kind::String || kind_ == Kind::Date || kind_ == Kind::Data) {
        return text_;
    }
    return std::nullopt;
}

std::optional<std::int64_t> PlistValue::asInteger() const {
    if (kind_ == Kind::Integer) {
        std::int64_t n = 0;
        const char* end = text_.data() + text_.size();
        const auto [ptr, ec] = std::from_chars(text_.data(), end, n);
        // from_chars stops at the first character it cannot use, so "12px" yields 12 with ptr
        // short of the end and is refused. A number too large for 64 bits sets ec.
        if (ec == std::errc() && ptr == end) {
            return n;
        }
        return std::nullopt;
    }
    // A real of 3.0 gives 3, and 3.5 gives nothing. The limit lies a little below 2^63 (about
    // 9.22e18), from where the cast would be undefined.
    if (const auto real = asReal(); real && std::trunc(*real) == *real && std::abs(*real) < 9e18) {
        return static_cast<std::int64_t>(*real);
    }
    return std::nullopt;
}

std::optional<double> PlistValue::asReal() const {
    // Integers are accepted as well, so a caller wanting a double need not care which tag the file
    // used.
    if (kind_ != Kind::Real && kind_ != Kind::Integer) {
        return std::nullopt;
    }
    double x = 0.0;
    const char* end = text_.data() + text_.size();
    const auto [ptr, ec] = readDecimal(text_.data(), end, x);
    if (ec == std::errc() && ptr == end && std::isfinite(x)) {
        return x;
    }
    return std::nullopt;
}

std::optional<bool> PlistValue::asBoolean() const {
    if (kind_ == Kind::Boolean) {
        return boolean_;
    }
    return std::nullopt;
}

} // namespace eng
