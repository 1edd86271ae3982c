/*
 * Turns the text of a JSON layout into a tree of descriptions, or into an error string, without
 * creating a widget. parseLayout wraps readLayout, which checks the outer shape of the document
 * and gives up at the first thing that rules it out. TreeReader then walks down from the root
 * object, where a bad value costs only its own field or child and adds a line to the shared
 * warnings. For each widget the name is read first, for the path used in warnings, and the kind
 * next, since it decides the default anchor and which further keys count.
 */
#include "engine/ui/LayoutParser.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <string_view>

namespace eng {

namespace {

using Json = nlohmann::json;

// The check in readLayout also lets a file without a version through. The error text there spells
// the number out, so the two change together.
constexpr int kFormatVersion = 1;

// One row per kind, tying its name in the file to the enum value and the anchor used when the file
// gives none. A new kind also needs a case in isKindKey, readKindFields and makeWidget.
struct KindInfo {
    std::string_view name;
    WidgetKind kind;
    Vec2 defaultAnchor;
};

// Containers hang from their lower-left corner; things that show something from their centre.
constexpr std::array<KindInfo, 5> kKinds{{
    {"Widget", WidgetKind::Widget, {0.0f, 0.0f}},
    {"Layout", WidgetKind::Layout, {0.0f, 0.0f}},
    {"Button", WidgetKind::Button, {0.5f, 0.5f}},
    {"ImageView", WidgetKind::ImageView, {0.5f, 0.5f}},
    {"TextAtlas", WidgetKind::TextAtlas, {0.5f, 0.5f}},
}};

// Keys accepted on every kind of widget. A key that is read but not listed here or in isKindKey
// would take effect and still be reported as ignored.
constexpr std::array<std::string_view, 18> kCommonKeys{
    "kind",   "name",   "x",       "y",       "anchorX",  "anchorY",
    "width",  "height", "scaleX",  "scaleY",  "rotation", "visible",
    "zOrder", "tag",    "opacity", "enabled", "children", "touchEnabled"};

// True if the key means something to this kind beyond the common keys, so a key that belongs to
// another kind is reported: "texture" on a Button is unknown, because a Button reads "normal". The
// lists mirror readKindFields and must change with it.
bool isKindKey(WidgetKind kind, std::string_view key) {
    switch (kind) {
    case WidgetKind::Widget:
        return false;
    case WidgetKind::Layout:
        return key == "background" || key == "textureKind" || key == "backgroundColor" ||
               key == "backgroundOpacity";
    case WidgetKind::Button:
        return key == "normal" || key == "pressed" || key == "disabled" || key == "textureKind";
    case WidgetKind::ImageView:
        return key == "texture" || key == "textureKind";
    case WidgetKind::TextAtlas:
        return key == "charMap" || key == "itemWidth" || key == "itemHeight" ||
               key == "startChar" || key == "text";
    }
    // The switch has no default, so a compiler that checks enum switches can point out a kind
    // added without a case.
    return false;
}

// Reads one widget object after another, collecting warnings with the widget's path.
class TreeReader {
public:
    // Keeps a reference, so the list must outlive the reader; readLayout passes the one inside its
    // own result.
    explicit TreeReader(std::vector<std::string>& warnings) : warnings_(warnings) {}

    // `path` is the parent's path, empty for the root, whose depth is 0. The function recurses
    // through readChildren at its end, so a widget's own warnings come before those of its
    // children.
    WidgetDesc readWidget(const Json& object, const std::string& path, int depth) {
        WidgetDesc desc;
        // The widget's own path is not known until its name is, so a bad name is reported under
        // the parent's path.
        desc.name = readString(object, "name", path).value_or("");
        const std::string here =
            path.empty() ? displayName(desc.name) : path + "/" + displayName(desc.name);
        // The kind has to come before the rest: readCommon falls back on the anchor set here, and
        // readKindFields and the key check below branch on the kind.
        readKind(object, here, desc);
        readCommon(object, here, desc);
        readKindFields(object, here, desc);
        // Looks at names only. A known key with a bad value has already been reported by the
        // function that read it.
        for (const auto& [key, value] : object.items()) {
            if (std::find(kCommonKeys.begin(), kCommonKeys.end(), key) == kCommonKeys.end() &&
                !isKindKey(desc.kind, key)) {
                warn(here, "unknown key '" + key + "' ignored");
            }
        }
        readChildren(object, here, depth, desc);
        return desc;
    }

private:
    static std::string displayName(const std::string& name) {
        return name.empty() ? std::string("(unnamed)") : name;
    }

    void warn(const std::string& path, const std::string& message) {
        warnings_.push_back(path + ": " + message);
    }

    // Both early returns leave desc.kind at its initial Widget, and the anchor comes from the
    // first row, so that row of kKinds must stay the plain Widget. A 'kind' that is not a string
    // gives two warnings, one from readString and one from here.
    void readKind(const Json& object, const std::string& path, WidgetDesc& desc) {
        desc.anchor = kKinds[0].defaultAnchor;
        const std::optional<std::string> name = readString(object, "kind", path);
        if (!name) {
            warn(path, "no 'kind', read as a plain Widget");
            return;
        }
        const auto it = std::find_if(kKinds.begin(), kKinds.end(),
                                     [&](const KindInfo& k) { return k.name == *name; });
        if (it == kKinds.end()) {
            warn(path, "unknown kind '" + *name + "', read as a plain Widget");
            return;
        }
        desc.kind = it->kind;
        desc.anchor = it->defaultAnchor;
    }

    // Each value_or falls back on what desc already holds: the anchor from readKind, the others
    // from the construction of WidgetDesc. A Button with only "anchorX": 0 therefore ends with the
    // anchor (0, 0.5).
    void readCommon(const Json& object, const std::string& path, WidgetDesc& desc) {
        desc.position.x = readFloat(object, "x", path).value_or(desc.position.x);
        desc.position.y = readFloat(object, "y", path).value_or(desc.position.y);
        desc.anchor.x = readFloat(object, "anchorX", path).value_or(desc.anchor.x);
        desc.anchor.y = readFloat(object, "anchorY", path).value_or(desc.anchor.y);
        const std::optional<float> width = readFloat(object, "width", path, 0.0f);
        const std::optional<float> height = readFloat(object, "height", path, 0.0f);
        // A size needs both numbers, and zero is allowed. If both keys are present but one value
        // is bad, readFloat has already warned, so the branch below speaks up only when one key is
        // missing.
        if (width && height) {
            desc.size = Size(*width, *height);
        } else if (object.contains("width") != object.contains("height")) {
            warn(path, "'width' and 'height' go together; the size is ignored");
        }
        desc.scaleX = readFloat(object, "scaleX", path).value_or(desc.scaleX);
        desc.scaleY = readFloat(object, "scaleY", path).value_or(desc.scaleY);
        desc.rotation = readFloat(object, "rotation", path).value_or(desc.rotation);
        desc.visible = readBool(object, "visible", path).value_or(desc.visible);
        desc.zOrder = readInt(object, "zOrder", path).value_or(desc.zOrder);
        desc.tag = readInt(object, "tag", path).value_or(desc.tag);
        desc.opacity = readByte(object, "opacity", path).value_or(desc.opacity);
        // Stored without a fallback, so that "not given" survives until buildWidget, which picks
        // the default by kind.
        desc.touchEnabled = readBool(object, "touchEnabled", path);
        desc.enabled = readBool(object, "enabled", path).value_or(desc.enabled);
    }

    // A missing name or text becomes an empty string without a warning, and a missing glyph size
    // becomes 0. Only the fields of the widget's own kind are touched.
    void readKindFields(const Json& object, const std::string& path, WidgetDesc& desc) {
        switch (desc.kind) {
        case WidgetKind::Widget:
            break;
        case WidgetKind::Layout:
            readTextureKind(object, path, desc);
            desc.texture = readString(object, "background", path).value_or("");
            desc.backgroundColor = readColor(object, "backgroundColor", path);
            desc.backgroundOpacity =
                readByte(object, "backgroundOpacity", path).value_or(desc.backgroundOpacity);
            break;
        case WidgetKind::Button:
            readTextureKind(object, path, desc);
            desc.normal = readString(object, "normal", path).value_or("");
            desc.pressed = readString(object, "pressed", path).value_or("");
            desc.disabled = readString(object, "disabled", path).value_or("");
            break;
        case WidgetKind::ImageView:
            readTextureKind(object, path, desc);
            desc.texture = readString(object, "texture", path).value_or("");
            break;
        case WidgetKind::TextAtlas:
            desc.charMap = readString(object, "charMap", path).value_or("");
            desc.itemWidth = readInt(object, "itemWidth", path, 0).value_or(0);
            desc.itemHeight = readInt(object, "itemHeight", path, 0).value_or(0);
            desc.text = readString(object, "text", path).value_or("");
            if (const auto start = readString(object, "startChar", path)) {
                // The length is counted in bytes, so a character outside ASCII fails it: "é" takes
                // two bytes in UTF-8. On failure startChar keeps its default '0'.
                const bool printable =
                    start->size() == 1 && (*start)[0] >= ' ' && (*start)[0] <= '~';
                if (printable) {
                    desc.startChar = (*start)[0];
                } else {
                    warn(path, "'startChar' must be one printable ASCII character");
                }
            }
            break;
        }
    }

    // An unknown word changes nothing, which leaves the Frame that WidgetDesc starts with.
    void readTextureKind(const Json& object, const std::string& path, WidgetDesc& desc) {
        const std::optional<std::string> kind = readString(object, "textureKind", path);
        if (!kind || *kind == "frame") {
            desc.textureKind = TextureKind::Frame;
        } else if (*kind == "file") {
            desc.textureKind = TextureKind::File;
        } else {
            warn(path, "'textureKind' is \"frame\" or \"file\"; \"frame\" is used");
        }
    }

    // Appends the children in array order, which is also the order in which buildWidget adds them.
    void readChildren(const Json& object, const std::string& path, int depth, WidgetDesc& desc) {
        const auto it = object.find("children");
        if (it == object.end()) {
            return;
        }
        if (!it->is_array()) {
            warn(path, "'children' is not an array; ignored");
            return;
        }
        // The root has depth 0, so with a limit of 32 the deepest widgets have depth 31. For one
        // of those, 31 + 1 >= 32 holds and its children are dropped; an empty array there gives no
        // warning.
        if (depth + 1 >= kMaxLayoutDepth && !it->empty()) {
            warn(path, "nested too deeply; children dropped");
            return;
        }
        for (const Json& child : *it) {
            if (!child.is_object()) {
                warn(path, "a child that is not an object is skipped");
                continue;
            }
            desc.children.push_back(readWidget(child, path, depth + 1));
        }
    }

    // Typed fields: absent gives nullopt quietly; present with the wrong type or out of range
    // gives nullopt with a warning.

    std::optional<std::string> readString(const Json& object, const char* key,
                                          const std::string& path) {
        const auto it = object.find(key);
        if (it == object.end()) {
            return std::nullopt;
        }
        if (!it->is_string()) {
            warn(path, std::string("'") + key + "' is not a string; ignored");
            return std::nullopt;
        }
        return it->get<std::string>();
    }

    std::optional<bool> readBool(const Json& object, const char* key, const std::string& path) {
        const auto it = object.find(key);
        if (it == object.end()) {
            return std::nullopt;
        }
        if (!it->is_boolean()) {
            warn(path, std::string("'") + key + "' is not true or false; ignored");
            return std::nullopt;
        }
        return it->get<bool>();
    }

    std::optional<float> readFloat(const Json& object, const char* key, const std::string& path,
                                   float minimum = std::numeric_limits<float>::lowest()) {
        const auto it = object.find(key);
        if (it == object.end()) {
            return std::nullopt;
        }
        if (!it->is_number()) {
            warn(path, std::string("'") + key + "' is not a number; ignored");
            return std::nullopt;
        }
        const double value = it->get<double>();
        // The range is tested while the value is still a double, because converting a double
        // beyond the range of float is undefined. 1e39 is a finite double but exceeds the largest
        // float, about 3.4e38, and is refused.
        if (!std::isfinite(value) || value < minimum ||
            std::fabs(value) > std::numeric_limits<float>::max()) {
            warn(path, std::string("'") + key + "' is out of range; ignored");
            return std::nullopt;
        }
        return static_cast<float>(value);
    }

    std::optional<int> readInt(const Json& object, const char* key, const std::string& path,
                               int minimum = std::numeric_limits<int>::min(),
                               int maximum = std::numeric_limits<int>::max()) {
        const auto it = object.find(key);
        if (it == object.end()) {
            return std::nullopt;
        }
        if (!it->is_number()) {
            warn(path, std::string("'") + key + "' is not a number; ignored");
            return std::nullopt;
        }
        // Going through double lets 3.0 pass as 3 while 3.5 is refused. A double holds every
        // 32-bit int exactly, so the comparison with the limits loses nothing, and 3000000000 is
        // caught before the cast, which would be undefined for it.
        const double value = it->get<double>();
        if (value != std::floor(value) || value < minimum || value > maximum) {
            warn(path, std::string("'") + key + "' is not a whole number in range; ignored");
            return std::nullopt;
        }
        return static_cast<int>(value);
    }

    std::optional<std::uint8_t> readByte(const Json& object, const char* key,
                                         const std::string& path) {
        // The limits make the cast below lossless: 256 is refused with a warning and does not wrap
        // to 0.
        const std::optional<int> value = readInt(object, key, path, 0, 255);
        if (!value) {
            return std::nullopt;
        }
        return static_cast<std::uint8_t>(*value);
    }

    std::optional<Color3B> readColor(const Json& object, const char* key, const std::string& path) {
        const auto it = object.find(key);
        if (it == object.end()) {
            return std::nullopt;
        }
        // The size is checked before the elements are indexed below. The elements are compared as
        // 64-bit values, so 4294967296 is refused and cannot be cut down to 0 first. This is
        // stricter than readInt: 255.0 is not an integer to the JSON library and spoils the
        // colour, although it is accepted as an opacity.
        const bool wellFormed = it->is_array() && it->size() == 3 &&
                                std::all_of(it->begin(), it->end(), [](const Json& c) {
                                    return c.is_number_integer() && c.get<std::int64_t>() >= 0 &&
                                           c.get<std::int64_t>() <= 255;
                                });
        if (!wellFormed) {
            warn(path, std::string("'") + key + "' is not [r, g, b] with 0..255; ignored");
            return std::nullopt;
        }
        return Color3B(static_cast<std::uint8_t>((*it)[0].get<int>()),
                       static_cast<std::uint8_t>((*it)[1].get<int>()),
                       static_cast<std::uint8_t>((*it)[2].get<int>()));
    }

    std::vector<std::string>& warnings_;
};

} // namespace

namespace {

// Returns early with only `error` set while the outer shape is being checked. Once the root object
// is found nothing below refuses the file, and problems only add warnings.
LayoutParseResult readLayout(std::string_view text) {
    LayoutParseResult result;
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::exception& error) {
        // Not only syntax: a number outside double range (1e999) is refused here too.
        result.error = std::string("not JSON: ") + error.what();
        return result;
    }
    if (!document.is_object()) {
        result.error = "the top level is not an object";
        return result;
    }
    if (const auto version = document.find("version"); version != document.end()) {
        // The type is tested as well as the value, so 1.0 and "1" are refused too.
        if (!version->is_number_integer() || version->get<std::int64_t>() != kFormatVersion) {
            result.error = "unsupported \"version\" (this reader knows 1)";
            return result;
        }
    }
    const auto root = document.find("root");
    if (root == document.end() || !root->is_object()) {
        result.error = "no \"root\" widget object";
        return result;
    }

    LayoutDesc layout;
    // The reader writes straight into result.warnings, so its messages join those added directly
    // below, in the order they arise.
    TreeReader reader(result.warnings);
    const auto width = document.find("designWidth");
    const auto height = document.find("designHeight");
    // Naming either key asks for a design size, and then both must be usable. The tests for a
    // number come before get<double>(), which throws on a string and would otherwise turn a mere
    // warning into a failed parse.
    if (width != document.end() || height != document.end()) {
        const bool usable = width != document.end() && height != document.end() &&
                            width->is_number() && height->is_number() &&
                            width->get<double>() > 0.0 && height->get<double>() > 0.0 &&
                            width->get<double>() <= 1.0e6 && height->get<double>() <= 1.0e6;
        if (usable) {
            layout.designSize = Size(static_cast<float>(width->get<double>()),
                                     static_cast<float>(height->get<double>()));
        } else {
            result.warnings.push_back(
                "'designWidth' and 'designHeight' must both be positive numbers; ignored");
        }
    }
    for (const auto& [key, value] : document.items()) {
        if (key != "version" && key != "designWidth" && key != "designHeight" && key != "root") {
            result.warnings.push_back("unknown top-level key '" + key + "' ignored");
        }
    }
    layout.root = reader.readWidget(*root, "", 0);
    // The root of a layout made for a design size covers it unless it says otherwise.
    if (!layout.root.size && layout.designSize) {
        // Also reached when the root's own width or height was refused. A root Button or ImageView
        // then has a fixed size and no longer follows its picture, since makeWidget decides that
        // by whether a size is present.
        layout.root.size = layout.designSize;
    }
    result.layout = std::move(layout);
    return result;
}

} // namespace

LayoutParseResult parseLayout(std::string_view text) {
    // Nothing a file holds may escape as an exception (nor run out of memory unseen).
    try {
        return readLayout(text);
    } catch (const std::exception& error) {
        // A fresh result is needed, since the one inside readLayout was destroyed with its
        // warnings when the exception left it.
        LayoutParseResult result;
        result.error = std::string("not read: ") + error.what();
        return result;
    }
}

} // namespace eng
