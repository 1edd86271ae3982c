#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/DrawMatch.h"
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
    // Where the window keeps its picture (Renderer::keepsWindowPicture): the frame redrew and
    // sent only these rectangles of the window.
    int damageBoxes = 0;
    std::int64_t damagePixels = 0;
    // Only the rectangles of FrameComposer::lastDamage() were drawn: the rest of the target
    // kept the frame before.
    bool partial = false;
    // Nothing on the window changed: nothing was drawn and nothing shown.
    bool unchanged = false;
    bool presented = false;
    // Goes up whenever a frame shows something else than the frame before it (exactly, draw
    // by draw): equal numbers mean equal pictures.
    std::uint64_t pictureVersion = 0;
    // Counts the frames composed, this one included: who follows them sees one was missed.
    std::uint64_t frameNumber = 0;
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
// draw. When the set of still draws changes (a preview under a dragged piece, a label, the
// cells of a cleared row and their bursts), the picture is mended: only the pixels of the draws
// that left or joined it are cleared and drawn again, clipped to them, in rectangles that stay
// apart where those draws lie apart (as where the window keeps its picture). A picture is drawn
// whole only once the set of still draws is the same two frames running, so a cross-fade (where
// everything changes) is drawn directly.
//
// Where the window keeps its picture between frames (SDL's software renderer drawing into the
// window surface), no cached picture is needed: the window is one. A frame then redraws only
// the rectangles where draws left, joined or changed, clipped to them, and sends only those to
// the display. The same holds for frames never shown, where they are kept (setUnshownFramesKept).
//
// Draws are told apart by what they are (sameDraw: texture, state, vertices, indices), never
// by a hash alone, so no collision can leave stale pixels. A frame that shows exactly what the
// one before showed draws and presents nothing.
class FrameComposer {
public:
    FrameComposer();
    ~FrameComposer();
    FrameComposer(const FrameComposer&) = delete;
    FrameComposer& operator=(const FrameComposer&) = delete;

    // On by default; off: every frame is drawn in full (what retaining is checked against).
    void setRetaining(bool retaining);
    bool isRetaining() const { return retaining_; }

    // On: a frame drawn and not shown stays on the renderer's target until the next one (a
    // headless session that only reads its frames back, where nothing else draws on the
    // window), so the next frame not shown redraws only the rectangles that changed, as where
    // the window keeps its picture. Off by default.
    void setUnshownFramesKept(bool kept) { unshownFramesKept_ = kept; }

    // Hides what is covered, then draws the frame on the renderer's current target and, if
    // `present`, shows it. The renderer's frame checksum becomes the list's.
    void compose(Renderer& renderer, DrawList& list, bool present);

    const FrameStats& lastFrame() const { return stats_; }
    // The rectangles the last frame drew, when it was partial.
    std::span<const PixelBox> lastDamage() const { return damage_; }

    // Drops the cached picture and what was remembered of the last frame (a new renderer, or
    // a window whose content can no longer be trusted): the next frame is drawn and shown in
    // full.
    void forget();

private:
    int submit(Renderer& renderer, const DrawList& list, std::span<const std::uint32_t> order);
    bool sameAsBefore(const DrawList& list, std::span<const std::uint32_t> visible) const;
    void composeDamaged(Renderer& renderer, const DrawList& list,
                        std::span<const std::uint32_t> visible, bool trusted, bool present);
    void composeRetained(Renderer& renderer, const DrawList& list,
                         std::span<const std::uint32_t> visible, bool present);
    void drawInFull(Renderer& renderer, const DrawList& list,
                    std::span<const std::uint32_t> visible, bool present);
    bool cacheShows(const DrawList& list, std::span<const std::uint32_t> still) const;
    bool redrawCache(Renderer& renderer, const DrawList& list,
                     std::span<const std::uint32_t> still);
    bool repairCache(Renderer& renderer, const DrawList& list,
                     std::span<const std::uint32_t> still);
    void rememberCache(const DrawList& list, std::span<const std::uint32_t> still);
    void rememberFrame(const Renderer& renderer, const DrawList& list,
                       std::span<const std::uint32_t> visible, std::vector<std::uint32_t> still,
                       bool present);

    bool retaining_ = true;
    bool unshownFramesKept_ = false;
    // The last frame: its draws, the visible ones and the still ones among them (indices into
    // it), an index over all of them and one over the visible ones.
    DrawList previous_;
    std::vector<std::uint32_t> previousVisible_;
    std::vector<std::uint32_t> previousStill_;
    DrawIndex previousIndex_;
    DrawIndex previousVisibleIndex_;
    bool hasPrevious_ = false;
    // The renderer the last frame went to, how many window frames it had begun after it, and
    // whether the window shows it (it was presented and nothing spoilt it since).
    const Renderer* previousRenderer_ = nullptr;
    std::uint64_t windowFramesAfter_ = 0;
    bool windowShowsPrevious_ = false;
    // The renderer's target still holds it (it was not presented, or the window keeps its
    // picture).
    bool targetHoldsPrevious_ = false;

    std::unique_ptr<RenderTarget> cache_;
    const Renderer* cacheRenderer_ = nullptr;
    bool cacheValid_ = false;
    // What the cached picture shows: a copy of the frame it was drawn from and its still
    // draws, in order.
    DrawList cachedList_;
    std::vector<std::uint32_t> cachedStill_;
    DrawIndex cachedIndex_;
    std::uint64_t pictureVersion_ = 0;
    std::uint64_t frameNumber_ = 0;
    FrameStats stats_;
    std::vector<PixelBox> damage_;
};

} // namespace eng
