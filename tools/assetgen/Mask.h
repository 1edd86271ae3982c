#pragma once

#include "Sdf.h"

#include <optional>
#include <vector>

namespace assetgen {

// Coverage in [0, 1] per pixel: what part of each pixel a shape, text or effect covers.
// Pictures are painted by filling masks, so shapes, text and shadows share one path.
class Mask {
public:
    Mask(int width, int height, float value = 0.0f);

    // Anti-aliased coverage of a shape: each pixel is sampled at its centre, and the distance
    // to the edge gives the covered part. `feather` > 0 softens the edge over that many pixels.
    static Mask fromShape(int width, int height, const Sdf& shape, float feather = 0.0f);

    int width() const { return width_; }
    int height() const { return height_; }
    float at(int x, int y) const { return values_[index(x, y)]; }
    float& at(int x, int y) { return values_[index(x, y)]; }
    // 0 outside the mask.
    float sample(int x, int y) const;

    // Softened by an approximate Gaussian of the given radius (three box passes).
    Mask blurred(float radius) const;
    // Grown by `radius` pixels in every direction (a round brush).
    Mask dilated(float radius) const;
    // Moved by whole pixels; what moves out is lost.
    Mask shifted(int dx, int dy) const;
    // This mask copied into a mask of another size with its top-left corner at (x, y).
    Mask placed(int width, int height, int x, int y) const;

    Mask times(const Mask& other) const;
    // Covered by this and not by `other`.
    Mask minus(const Mask& other) const;
    // Covered by either.
    Mask plus(const Mask& other) const;
    Mask scaled(float factor) const;

    struct Bounds {
        int left;
        int top;
        int right; // one past the last column
        int bottom;
    };
    // The box of all pixels above a small threshold; nullopt for an empty mask.
    std::optional<Bounds> inkBounds() const;

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    std::vector<float> values_;
};

} // namespace assetgen
