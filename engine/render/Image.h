#pragma once

#include "engine/math/Color4B.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

enum class ImageFormat { Png, Jpeg };

// Pixels in memory: straight RGBA, 8 bits per channel, rows top-down with no padding.
// What the renderer reads back and what screenshots are saved from.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    // A picture of the given size filled with one colour.
    static Image filled(int width, int height, Color4B colour);

    bool empty() const { return width <= 0 || height <= 0; }

    // The pixel at (x, y), origin top-left; transparent black outside the picture.
    Color4B pixelAt(int x, int y) const;
    void setPixel(int x, int y, Color4B colour);

    // PNG keeps the alpha channel; written at a fast compression level (PngEncoder).
    [[nodiscard]] bool savePng(const std::string& path) const;
    // JPEG has no alpha channel: the colour channels are written as they are. `quality` 0..100.
    [[nodiscard]] bool saveJpeg(const std::string& path, int quality) const;

    // Any format SDL2_image decodes; nullopt if the file is missing or damaged.
    [[nodiscard]] static std::optional<Image> load(const std::string& path);
};

} // namespace eng
