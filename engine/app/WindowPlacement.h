#pragma once

namespace eng {

// A rectangle of desktop pixels: top-left corner and size.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// Window decorations the window manager adds around a window's client area.
struct WindowBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// Where a window whose client area is `width` x `height` goes on a display whose usable area
// (without panels and docks) is `usable`: the size asked for if it fits with its borders, else
// scaled down keeping its aspect ratio until it does; always wholly on the usable area,
// centred. An empty usable area (unknown display) leaves the size alone.
PixelRect placeWindow(int width, int height, PixelRect usable, WindowBorders borders = {});

} // namespace eng
