#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace test_support {

// Two pictures of the same frame drawn two ways agree to within rounding everywhere but on
// the edges of its draws: there a pixel whose centre lies on (or within a rasteriser's
// sub-pixel snapping of) an edge may be covered by one way of drawing and not by the other.
// Those pixels are the outermost rows and columns of each draw's touched box (DrawList).
class EdgePixels {
public:
    // Channels may differ by this much anywhere (blending and premultiplying round).
    static constexpr int kChannelTolerance = 3;

    EdgePixels(const eng::DrawList& list, int width, int height)
        : width_(width), height_(height), edge_(static_cast<std::size_t>(width) * height, false) {
        for (const eng::DrawCommand& c : list.commands()) {
            if (c.hidden || c.touched.empty()) {
                continue;
            }
            for (int x = c.touched.minX; x <= c.touched.maxX; ++x) {
                mark(x, c.touched.minY);
                mark(x, c.touched.maxY);
            }
            for (int y = c.touched.minY; y <= c.touched.maxY; ++y) {
                mark(c.touched.minX, y);
                mark(c.touched.maxX, y);
            }
        }
    }

    struct Difference {
        // Pixels off every edge that differ by more than the tolerance, and the largest
        // difference among them; pixels on edges that differ.
        long inside = 0;
        int largestInside = 0;
        long onEdges = 0;
        int firstX = -1;
        int firstY = -1;
    };

    Difference compare(const eng::Image& a, const eng::Image& b) const {
        Difference d;
        if (a.width != width_ || a.height != height_ || b.width != width_ || b.height != height_) {
            d.inside = static_cast<long>(width_) * height_;
            return d;
        }
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
                int largest = 0;
                for (std::size_t k = 0; k < 3; ++k) {
                    largest =
                        std::max(largest, std::abs(int(a.pixels[i + k]) - int(b.pixels[i + k])));
                }
                if (largest <= kChannelTolerance) {
                    continue;
                }
                if (edge_[static_cast<std::size_t>(y) * width_ + x]) {
                    ++d.onEdges;
                } else {
                    if (d.inside == 0) {
                        d.firstX = x;
                        d.firstY = y;
                    }
                    ++d.inside;
                    d.largestInside = std::max(d.largestInside, largest);
                }
            }
        }
        return d;
    }

private:
    void mark(int x, int y) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) {
            edge_[static_cast<std::size_t>(y) * width_ + x] = true;
        }
    }

    int width_;
    int height_;
    std::vector<bool> edge_;
};

} // namespace test_support
