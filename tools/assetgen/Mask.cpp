/*
 * Computes per-pixel coverage for painting: a distance function becomes a mask, and further masks
 * are derived by blurring, growing, moving and combining. The operations leave their source
 * untouched and return a new mask, so calls can be chained, as in minus followed by blurred.
 * Pixels outside a mask count as uncovered when it is blurred, grown or shifted. Storage is row by
 * row from the top, and the pairwise operations match values by position in it, so both masks must
 * have the same width and height.
 */
#include "Mask.h"

#include "Rgba.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// One box pass along rows (horizontal) or columns, of half-width `r`, edges clamped to 0.
std::vector<float> boxPass(const std::vector<float>& in, int width, int height, int r,
                           bool horizontal) {
    std::vector<float> out(in.size(), 0.0f);
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const float scale = 1.0f / static_cast<float>(2 * r + 1);
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> float {
            if (i < 0 || i >= length) {
                return 0.0f;
            }
            const int x = horizontal ? i : line;
            const int y = horizontal ? line : i;
            return in[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
        };
        // Summed in double so that the running sum does not drift along long lines.
        double sum = 0.0;
        // Fill the window for pixel 0; its part before the line's start reads as 0.
        for (int i = -r; i <= r; ++i) {
            sum += at(i);
        }
        for (int i = 0; i < length; ++i) {
            const int x = horizontal ? i : line;
            const int y = horizontal ? line : i;
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)] = static_cast<float>(sum) * scale;
            // Slide the window by one instead of summing it again, so the cost does not grow with
            // r. With r = 2, after pixel 5 the window 3..7 gains 8 and loses 3.
            sum += at(i + r + 1) - at(i - r);
        }
    }
    return out;
}

} // namespace

Mask::Mask(int width, int height, float value)
    : width_(width), height_(height),
      values_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), value) {}

Mask Mask::fromShape(int width, int height, const Sdf& shape, float feather) {
    Mask mask(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float d = shape(Vec{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            float coverage = 0.0f;
            if (feather > 0.0f) {
                // A smoothstep ramp centred on the edge, where d is negative inside. With feather
                // 8, d = -4 gives 1, d = 0 gives 0.5, d = 2 gives t = 0.25 and coverage 0.156, and
                // d = 4 gives 0.
                const float t = clamp01(0.5f - d / feather);
                coverage = t * t * (3.0f - 2.0f * t);
            } else {
                // A one-pixel ramp: a centre on the edge is half covered, and one half a pixel
                // inside is fully covered.
                coverage = clamp01(0.5f - d);
            }
            mask.at(x, y) = coverage;
        }
    }
    return mask;
}

float Mask::sample(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0.0f;
    }
    return at(x, y);
}

Mask Mask::blurred(float radius) const {
    if (radius <= 0.0f) {
        return *this;
    }
    // Three box passes of this half-width approach a Gaussian with sigma ~ radius / 2.
    const int r = std::max(1, static_cast<int>(std::lround(radius / 2.0f)));
    std::vector<float> v = values_;
    // The box is separable, so rows and then columns give a square average. Coverage near the
    // mask's border fades because zeros are averaged in, so a shape needs a margin around it.
    for (int pass = 0; pass < 3; ++pass) {
        v = boxPass(v, width_, height_, r, true);
        v = boxPass(v, width_, height_, r, false);
    }
    Mask out(width_, height_);
    out.values_ = std::move(v);
    return out;
}

Mask Mask::dilated(float radius) const {
    // A tap counts only when nearer than radius + 0.5, so this square holds the whole brush. For
    // radius 2, reach is 3: distance 1 has weight 1, distance 2 has 0.5 and distance 3 has none.
    const int reach = static_cast<int>(std::ceil(radius + 0.5f));
    struct Tap {
        int dx;
        int dy;
        float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            const float weight = clamp01(radius + 0.5f - distance);
            if (weight > 0.0f) {
                taps.push_back({dx, dy, weight});
            }
        }
    }
    Mask out(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            float best = 0.0f;
            for (const Tap& tap : taps) {
                // The strongest tap wins; a sum would exceed 1 wherever several covered pixels are
                // in reach.
                best = std::max(best, sample(x + tap.dx, y + tap.dy) * tap.weight);
            }
            out.at(x, y) = best;
        }
    }
    return out;
}

Mask Mask::shifted(int dx, int dy) const {
    Mask out(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Reads backwards from the target, so positive dx moves the content right and positive
            // dy moves it down.
            out.at(x, y) = sample(x - dx, y - dy);
        }
    }
    return out;
}

Mask Mask::placed(int width, int height, int x, int y) const {
    Mask out(width, height);
    for (int j = 0; j < height_; ++j) {
        for (int i = 0; i < width_; ++i) {
            const int tx = x + i;
            const int ty = y + j;
            // Parts that fall outside the new mask are dropped, which lets x and y be negative.
            if (tx >= 0 && ty >= 0 && tx < width && ty < height) {
                out.at(tx, ty) = at(i, j);
            }
        }
    }
    return out;
}

Mask Mask::times(const Mask& other) const {
    Mask out = *this;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        out.values_[i] *= other.values_[i];
    }
    return out;
}

Mask Mask::minus(const Mask& other) const {
    Mask out = *this;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        out.values_[i] *= 1.0f - other.values_[i];
    }
    return out;
}

Mask Mask::plus(const Mask& other) const {
    Mask out = *this;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const float a = values_[i];
        const float b = other.values_[i];
        // The overlap is taken off once, so the result stays within 0 to 1: 0.5 and 0.5 give 0.75.
        out.values_[i] = a + b - a * b;
    }
    return out;
}

Mask Mask::scaled(float factor) const {
    Mask out = *this;
    for (float& v : out.values_) {
        v = clamp01(v * factor);
    }
    return out;
}

std::optional<Mask::Bounds> Mask::inkBounds() const {
    // Starts inside out, so the first inked pixel sets all four sides. Without ink the box would
    // stay inverted, hence the nullopt below.
    Bounds b{width_, height_, 0, 0};
    bool any = false;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (at(x, y) > 0.02f) {
                any = true;
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
        }
    }
    if (!any) {
        return std::nullopt;
    }
    return b;
}

} // namespace assetgen
