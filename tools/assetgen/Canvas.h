#pragma once

#include "Mask.h"
#include "Paint.h"
#include "Rgba.h"

#include <string>
#include <vector>

namespace assetgen {

// An RGBA picture in floating point with premultiplied alpha, painted by filling masks and
// composing other canvases over it, then saved as PNG or JPEG.
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Premultiplied colour of a pixel.
    const Rgba& pixel(int x, int y) const { return pixels_[index(x, y)]; }
    Rgba& pixel(int x, int y) { return pixels_[index(x, y)]; }

    // Paints `paint` over the canvas where `mask` covers it ("over" blending). The mask has the
    // canvas's size.
    void fill(const Mask& mask, const Paint& paint, float opacity = 1.0f);
    void fill(const Mask& mask, Rgba colour, float opacity = 1.0f);
    void fill(const Sdf& shape, const Paint& paint, float opacity = 1.0f);
    void fill(const Sdf& shape, Rgba colour, float opacity = 1.0f);

    // A blurred, shifted copy of `mask` in `colour`, for soft shadows and glows.
    void shadow(const Mask& mask, int dx, int dy, float blur, Rgba colour);

    // `source` drawn over this canvas with its top-left corner at (x, y).
    void draw(const Canvas& source, int x, int y, float opacity = 1.0f);
    // `source` scaled by `scale` about its centre, which lands on `centre`; area-filtered
    // so that downscaled previews look as the game's filtered rendering does.
    void drawScaled(const Canvas& source, Vec centre, float scale, float opacity = 1.0f);

    // The alpha channel as a mask.
    Mask alpha() const;
    // A copy with colour multiplied by `factor` (alpha kept), e.g. for a pressed button.
    Canvas darkened(float factor) const;
    // The region [x, x + w) x [y, y + h) as its own canvas.
    Canvas cropped(int x, int y, int w, int h) const;

    // Straight-alpha 8-bit RGBA bytes, rows top to bottom.
    std::vector<unsigned char> toBytes() const;
    [[nodiscard]] bool savePng(const std::string& path) const;
    // Alpha is dropped (the picture is laid over black).
    [[nodiscard]] bool saveJpeg(const std::string& path, int quality) const;

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }
    void blend(int x, int y, Rgba colour, float coverage);

    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

} // namespace assetgen
