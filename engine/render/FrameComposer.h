#pragma once

#include "engine/render/PixelBox.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace eng {

class DrawList;
class Renderer;
class RenderTarget;

// What the last frame cost.
struct FrameStats {
    // Draws the scene sent, and those left out: painted over by an opaque picture, or off the
    // target.
    int draws = 0;
    int hidden = 0;
    // Draw calls on the window: batches, plus one for the cached picture's copy.
    int drawCalls = 0;
    // Draws shown through the cached picture, and those drawn afresh.
    int cachedDraws = 0;
    int liveDraws = 0;
    // The cached picture was drawn again this frame, or mended where it changed (and the
    // draw calls on it).
    bool cacheRedrawn = false;
    bool cacheRepaired = false;
    int cacheDrawCalls = 0;
    // The frame is the cached picture plus the live draws.
    bool fromCache = false;
};

// Draws a frame's DrawList on the renderer at the least cost that shows the same pixels.
//
// Draws hidden under an opaque picture are left out, and the rest go in as few batches of one
// texture as the picture allows (planBatches). With retaining on, draws that did not change
// since the frame before (the same texture, pixels, colours) are kept in a cached picture of
// the whole target, drawn again only when that set changes, and each frame is then one copy
// of it plus the draws that did change: a bomb animating on a still board costs the copy and
// the bomb. A still draw that lies above a changing one and overlaps it stays live, so the
// order of everything that overlaps is kept, and the frame is the one a full redraw would
// draw. When the set of still draws changes a little (a preview under a dragged piece, a
// label), the picture is mended: only the pixels of the draws that left or joined it are
// cleared and drawn again, clipped to them. A picture is drawn whole only once the set of still
// draws is the same two frames running, so a cross-fade (where everything changes) is drawn
// directly.
class FrameComposer {
public:
    FrameComposer();
    ~FrameComposer();
    FrameComposer(const FrameComposer&) = delete;
    FrameComposer& operator=(const FrameComposer&) = delete;

    // On by default; off: every frame is drawn in full (what retaining is checked against).
    void setRetaining(bool retaining);
    bool isRetaining() const { return retaining_; }

    // Hides what is covered, then draws the frame on the renderer's current target and, if
    // `present`, shows it. The renderer's frame checksum becomes the list's.
    void compose(Renderer& renderer, DrawList& list, bool present);

    const FrameStats& lastFrame() const { return stats_; }

    // Drops the cached picture and what was remembered of the last frame (a new renderer).
    void forget();

private:
    int submit(Renderer& renderer, const DrawList& list, std::span<const std::uint32_t> order);
    bool redrawCache(Renderer& renderer, const DrawList& list, std::span<const std::uint32_t> still,
                     std::uint64_t key);
    bool repairCache(Renderer& renderer, const DrawList& list, std::span<const std::uint32_t> still,
                     std::uint64_t key);
    void remember(const DrawList& list, std::span<const std::uint32_t> still, std::uint64_t key);

    bool retaining_ = true;
    std::unique_ptr<RenderTarget> cache_;
    const Renderer* cacheRenderer_ = nullptr;
    std::uint64_t cacheKey_ = 0;
    bool cacheValid_ = false;
    // What the cached picture shows: its still draws in order, and their pixels.
    std::vector<std::uint64_t> cachedHashes_;
    std::vector<PixelBox> cachedBoxes_;
    std::uint64_t previousStillKey_ = 0;
    // The hashes of the last frame's draws, sorted.
    std::vector<std::uint64_t> previousDraws_;
    FrameStats stats_;
};

} // namespace eng
