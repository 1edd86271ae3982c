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

    // `band`: how many rows and columns at each border of a draw count as its edge.
    EdgePixels(const eng::DrawList& list, int width, int height, int band = 1)
        : width_(width), height_(height), edge_(static_cast<std::size_t>(width) * height, false) {
        for (const eng::DrawCommand& c : list.commands()) {
            if (c.hidden || c.touched.empty()) {
                continue;
            }
            for (int k = 0; k < band; ++k) {
                for (int x = c.touched.minX - k; x <= c.touched.maxX + k; ++x) {
                    mark(x, c.touched.minY - k);
                    mark(x, c.touched.maxY + k);
                    mark(x, c.touched.minY + k);
                    mark(x, c.touched.maxY - k);
                }
                for (int y = c.touched.minY - k; y <= c.touched.maxY + k; ++y) {
                    mark(c.touched.minX - k, y);
                    mark(c.touched.maxX + k, y);
                    mark(c.touched.minX + k, y);
                    mark(c.touched.maxX - k, y);
                }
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

    // Pixels of `a` off every edge whose channels lie outside the range of the same pixel's
    // 3 x 3 neighbourhood in `b` (with the tolerance): what no sub-pixel shift explains.
    // With `solid`, only those whose four neighbours are off too: a patch of differing pixels
    // (a picture missing or left behind), not a line or a dot of them (sampling).
    long offNeighbours(const eng::Image& a, const eng::Image& b, bool solid = false) const {
        std::vector<bool> offAt(static_cast<std::size_t>(width_) * height_, false);
        long off = 0;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (edge_[static_cast<std::size_t>(y) * width_ + x]) {
                    continue;
                }
                const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
                bool outside = false;
                for (std::size_t k = 0; k < 3 && !outside; ++k) {
                    const int v = a.pixels[i + k];
                    if (std::abs(v - int(b.pixels[i + k])) <= kChannelTolerance) {
                        continue;
                    }
                    int lo = 255;
                    int hi = 0;
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = std::clamp(x + dx, 0, width_ - 1);
                            const int ny = std::clamp(y + dy, 0, height_ - 1);
                            const int w =
                                b.pixels[(static_cast<std::size_t>(ny) * width_ + nx) * 4 + k];
                            lo = std::min(lo, w);
                            hi = std::max(hi, w);
                        }
                    }
                    outside = v < lo - kChannelTolerance || v > hi + kChannelTolerance;
                }
                offAt[static_cast<std::size_t>(y) * width_ + x] = outside;
                off += outside ? 1 : 0;
            }
        }
        if (!solid) {
            return off;
        }
        const auto at = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < width_ && y < height_ &&
                   offAt[static_cast<std::size_t>(y) * width_ + x];
        };
        long patches = 0;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                patches += at(x, y) && at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1)
                               ? 1
                               : 0;
            }
        }
        return patches;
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
