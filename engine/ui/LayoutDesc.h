#pragma once

#include "engine/math/Color3B.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/ui/TextureKind.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

enum class WidgetKind { Widget, Layout, Button, ImageView, TextAtlas };

// One widget of a layout file as read, before any widget exists: what LayoutReader builds
// from. Fields of other kinds are left at their defaults. The format is in res/README.md.
struct WidgetDesc {
    WidgetKind kind = WidgetKind::Widget;
    std::string name;

    Vec2 position;
    Vec2 anchor;
    // Absent: the widget takes the size of what it shows (picture, text), or none.
    std::optional<Size> size;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;
    bool visible = true;
    int zOrder = 0;
    int tag = -1;
    std::uint8_t opacity = 255;
    // Absent: buttons take touches, other kinds do not.
    std::optional<bool> touchEnabled;
    bool enabled = true;

    // Pictures: all of one widget come from the same kind of source.
    TextureKind textureKind = TextureKind::Frame;
    std::string texture; // ImageView picture; Layout background picture
    std::string normal;  // Button
    std::string pressed;
    std::string disabled;

    // Layout: a solid background under the background picture, if a colour is given.
    std::optional<Color3B> backgroundColor;
    std::uint8_t backgroundOpacity = 255;

    // TextAtlas
    std::string charMap;
    int itemWidth = 0;
    int itemHeight = 0;
    char startChar = '0';
    std::string text;

    std::vector<WidgetDesc> children;
};

// A whole layout file: the design size it was made for and its root widget.
struct LayoutDesc {
    std::optional<Size> designSize;
    WidgetDesc root;
};

} // namespace eng
