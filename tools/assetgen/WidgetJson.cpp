/*
 * Assembles the JSON description of a screen as a tree of widgets. The builders start from
 * `placed` for the shared fields and append their own, `add` nests one widget in another, and
 * `layoutFile` wraps the finished root.
 */
#include "WidgetJson.h"

#include <cmath>

namespace assetgen::widgets {

namespace {

// Hundredths of a unit are plenty, and keep float noise (691.2000122) out of the files.
double units(float value) {
    // Scaled in double: 691.2000122 becomes 69120 after rounding, then 691.2.
    return std::round(static_cast<double>(value) * 100.0) / 100.0;
}

Json placed(const char* kind, const std::string& name, float x, float y) {
    Json widget;
    widget["kind"] = kind;
    widget["name"] = name;
    widget["x"] = units(x);
    widget["y"] = units(y);
    return widget;
}

} // namespace

Json container(const std::string& name, float x, float y) {
    return placed("Layout", name, x, y);
}

Json centredPanel(const std::string& name, float x, float y, float width, float height) {
    Json widget = placed("Layout", name, x, y);
    widget["width"] = units(width);
    widget["height"] = units(height);
    // Anchoring at the middle makes `x` and `y` the panel's centre.
    widget["anchorX"] = 0.5;
    widget["anchorY"] = 0.5;
    return widget;
}

Json image(const std::string& name, float x, float y, const std::string& frame) {
    Json widget = placed("ImageView", name, x, y);
    widget["texture"] = frame;
    widget["textureKind"] = "frame";
    return widget;
}

Json button(const std::string& name, float x, float y, const std::string& stem) {
    Json widget = placed("Button", name, x, y);
    // A stem "play" names the frames play.png and play_pressed.png, so both must exist under that
    // pattern.
    widget["normal"] = stem + ".png";
    widget["pressed"] = stem + "_pressed.png";
    widget["textureKind"] = "frame";
    return widget;
}

Json number(const std::string& name, float x, float y, const DigitFont& font,
            const std::string& text) {
    Json widget = placed("TextAtlas", name, x, y);
    widget["charMap"] = font.file;
    widget["itemWidth"] = font.width;
    widget["itemHeight"] = font.height;
    widget["startChar"] = "0";
    widget["text"] = text;
    return widget;
}

Json& add(Json& parent, Json child) {
    Json& children = parent["children"];
    children.push_back(std::move(child));
    // Refers to the child inside the parent, so grandchildren can be added through it. Finish with
    // it before adding a sibling, which may move the array's elements.
    return children.back();
}

// Takes the root by value, so complete the tree first; children added to the caller's object
// afterwards do not reach the file.
Json layoutFile(Json root) {
    Json file;
    file["version"] = 1;
    file["designWidth"] = 720;
    file["designHeight"] = 1280;
    file["root"] = std::move(root);
    return file;
}

} // namespace assetgen::widgets
