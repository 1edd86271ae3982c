/*
 * Holds a picture as floating-point pixels whose colour is already multiplied by alpha, and
 * paints, combines and saves such pictures. Shapes become masks, a fill asks its paint for a
 * colour at each covered pixel, and `blend` lays that colour over what is there. Other canvases
 * are laid over in the same way, but without multiplying by alpha again. Only on saving does the
 * form change: PNG gets the alpha divided out, JPEG drops it. Code that writes pixels directly has
 * to keep colour multiplied by alpha.
 */
#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Clamping comes before rounding because noise can push a value slightly below 0 or above 1, which
// would otherwise wrap round in a byte. A value of 0.5 gives 127.5 and rounds to 128.
unsigned char toByte(float v) {
    return static_cast<unsigned char>(std::lround(clamp01(v) * 255.0f));
}

} // namespace

// Starts fully transparent, so whatever is never painted stays see-through. The sizes are widened
// before they are multiplied, which keeps the product from overflowing an int.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
              Rgba{0.0f, 0.0f, 0.0f, 0.0f}) {}

// Takes a colour not yet multiplied by alpha and lays it over the pixel. White with alpha 0.5 at
// coverage 0.5 gives a = 0.25, so opaque black becomes 0.25 grey and stays opaque.
void Canvas::blend(int x, int y, Rgba colour, float coverage) {
    const float a = colour.a * coverage;
    if (a <= 0.0f) {
        return;
    }
    Rgba& d = pixels_[index(x, y)];
    const float keep = 1.0f - a;
    d.r = colour.r * a + d.r * keep;
    d.g = colour.g * a + d.g * keep;
    d.b = colour.b * a + d.b * keep;
    d.a = a + d.a * keep;
}

void Canvas::fill(const Mask& mask, const Paint& paint, float opacity) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float coverage = mask.sample(x, y) * opacity;
            if (coverage > 0.0f) {
                // The paint is evaluated at the pixel's centre, so pixel (0, 0) asks for (0.5,
                // 0.5), and it is not called where nothing is covered.
                blend(x, y, paint(Vec{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}),
                      coverage);
            }
        }
    }
}

void Canvas::fill(const Mask& mask, Rgba colour, float opacity) {
    fill(mask, solid(colour), opacity);
}

// Builds a new mask on each call; for a shape that is filled several times, make the mask once and
// pass that.
void Canvas::fill(const Sdf& shape, const Paint& paint, float opacity) {
    fill(Mask::fromShape(width_, height_, shape), paint, opacity);
}

void Canvas::fill(const Sdf& shape, Rgba colour, float opacity) {
    fill(Mask::fromShape(width_, height_, shape), solid(colour), opacity);
}

// Call this before filling the shape itself: the shadow also covers the area under the shape and
// would darken it if drawn afterwards.
void Canvas::shadow(const Mask& mask, int dx, int dy, float blur, Rgba colour) {
    fill(mask.shifted(dx, dy).blurred(blur), colour);
}

void Canvas::draw(const Canvas& source, int x, int y, float opacity) {
    for (int j = 0; j < source.height_; ++j) {
        for (int i = 0; i < source.width_; ++i) {
            const int tx = x + i;
            const int ty = y + j;
            // Parts that stick out are clipped, so x and y may be negative or lie beyond the edge.
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) {
                continue;
            }
            const Rgba& s = source.pixel(i, j);
            const float a = s.a * opacity;
            if (a <= 0.0f) {
                continue;
            }
            Rgba& d = pixels_[index(tx, ty)];
            const float keep = 1.0f - a;
            // The source colour already contains its alpha, so only the opacity is applied.
            // Multiplying by `a` would darken soft edges.
            d.r = s.r * opacity + d.r * keep;
            d.g = s.g * opacity + d.g * keep;
            d.b = s.b * opacity + d.b * keep;
            d.a = a + d.a * keep;
        }
    }
}

// Centres the scaled source on `centre` and touches only target pixels inside the canvas. The
// scale must be above zero, because target positions are divided by it.
void Canvas::drawScaled(const Canvas& source, Vec centre, float scale, float opacity) {
    const float w = static_cast<float>(source.width_) * scale;
    const float h = static_cast<float>(source.height_) * scale;
    const float left = centre.x - w * 0.5f;
    const float top = centre.y - h * 0.5f;
    const int x0 = std::max(0, static_cast<int>(std::floor(left)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(left + w)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(top + h)));
    // Each target pixel averages the source pixels under it, weighted by overlap.
    for (int ty = y0; ty < y1; ++ty) {
        // Maps the target row back to a span of source rows. With top 10 and scale 0.5, row 12
        // covers source rows 4 to 6 and so averages rows 4 and 5.
        const float sy0 = (static_cast<float>(ty) - top) / scale;
        const float sy1 = (static_cast<float>(ty + 1) - top) / scale;
        for (int tx = x0; tx < x1; ++tx) {
            const float sx0 = (static_cast<float>(tx) - left) / scale;
            const float sx1 = (static_cast<float>(tx + 1) - left) / scale;
            Rgba sum{0.0f, 0.0f, 0.0f, 0.0f};
            float area = 0.0f;
            for (int sy = std::max(0, static_cast<int>(std::floor(sy0)));
                 sy < std::min(source.height_, static_cast<int>(std::ceil(sy1))); ++sy) {
                const float oy = std::min(sy1, static_cast<float>(sy + 1)) -
                                 std::max(sy0, static_cast<float>(sy));
                for (int sx = std::max(0, static_cast<int>(std::floor(sx0)));
                     sx < std::min(source.width_, static_cast<int>(std::ceil(sx1))); ++sx) {
                    const float ox = std::min(sx1, static_cast<float>(sx + 1)) -
                                     std::max(sx0, static_cast<float>(sx));
                    const float weight = ox * oy;
                    const Rgba& s = source.pixel(sx, sy);
                    sum.r += s.r * weight;
                    sum.g += s.g * weight;
                    sum.b += s.b * weight;
                    sum.a += s.a * weight;
                    area += weight;
                }
            }
            const float total = (sx1 - sx0) * (sy1 - sy0);
            if (area <= 0.0f || total <= 0.0f) {
                continue;
            }
            // Divides by the whole footprint, not just the part that lies on the source. A target
            // pixel half outside the source thus gets half the alpha, which gives smooth borders
            // at fractional positions.
            const float k = opacity / total;
            const float a = sum.a * k;
            if (a <= 0.0f) {
                continue;
            }
            Rgba& d = pixels_[index(tx, ty)];
            const float keep = 1.0f - a;
            d.r = sum.r * k + d.r * keep;
            d.g = sum.g * k + d.g * keep;
            d.b = sum.b * k + d.b * keep;
            d.a = a + d.a * keep;
        }
    }
}

Mask Canvas::alpha() const {
    Mask mask(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            mask.at(x, y) = pixel(x, y).a;
        }
    }
    return mask;
}

// Because alpha is unchanged, scaling the stored colour darkens the visible colour by the same
// factor, at soft edges too.
Canvas Canvas::darkened(float factor) const {
    Canvas out = *this;
    for (Rgba& p : out.pixels_) {
        p.r *= factor;
        p.g *= factor;
        p.b *= factor;
    }
    return out;
}

Canvas Canvas::cropped(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            // Parts of the rectangle outside this canvas stay transparent, so the result is w by h
            // even when it overhangs.
            if (x + i >= 0 && y + j >= 0 && x + i < width_ && y + j < height_) {
                out.pixel(i, j) = pixel(x + i, y + j);
            }
        }
    }
    return out;
}

std::vector<unsigned char> Canvas::toBytes() const {
    std::vector<unsigned char> bytes(pixels_.size() * 4);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Rgba& p = pixels_[i];
        const unsigned char a = toByte(p.a);
        if (a == 0) {
            continue; // fully transparent pixels are stored as 0,0,0,0
        }
        // PNG wants colour without alpha multiplied in: a stored red of 0.25 at alpha 0.5 becomes
        // 0.5 again, byte 128. The check above has already skipped pixels whose alpha rounds to
        // zero.
        const float unpremultiply = p.a > 0.0f ? 1.0f / p.a : 0.0f;
        bytes[i * 4 + 0] = toByte(p.r * unpremultiply);
        bytes[i * 4 + 1] = toByte(p.g * unpremultiply);
        bytes[i * 4 + 2] = toByte(p.b * unpremultiply);
        bytes[i * 4 + 3] = a;
    }
    return bytes;
}

bool Canvas::savePng(const std::string& path) const {
    std::vector<unsigned char> bytes = toBytes();
    // The surface borrows these bytes instead of copying them, so the vector must live until the
    // surface is freed. Rows are packed without padding, hence a pitch of width times 4.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), width_, height_, 32,
                                                              width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

// Writes the stored colour as it is, so transparent areas come out as if laid on black: white at
// alpha 0.5 becomes grey 128. Returns false if the surface cannot be made or the file cannot be
// written.
bool Canvas::saveJpeg(const std::string& path, int quality) const {
    std::vector<unsigned char> bytes(pixels_.size() * 3);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        bytes[i * 3 + 0] = toByte(pixels_[i].r);
        bytes[i * 3 + 1] = toByte(pixels_[i].g);
        bytes[i * 3 + 2] = toByte(pixels_[i].b);
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), width_, height_, 24,
                                                              width_ * 3, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) {
        return false;
    }
    const bool ok = IMG_SaveJPG(surface, path.c_str(), quality) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace assetgen
