/*
 * Draws a frame with as little work as what is left of earlier frames allows. compose marks
 * occluded draws, lists the visible ones and compares them with the remembered frame; then it
 * skips drawing, mends the changed rectangles of the target, copies a cached picture of the still
 * draws under the live ones, or draws everything. Whatever path a retaining composer draws by, the
 * frame is remembered afterwards, with indexes over the copies, and the next call relies on that.
 * Mending and caching fall back to a full draw when their conditions fail.
 */
#include "engine/render/FrameComposer.h"

#include "engine/render/BatchPlan.h"
#include "engine/render/DrawList.h"
#include "engine/render/Occlusion.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace eng {

namespace {

// A picture kept between frames (the cached one, or the window's where it keeps it) is mended
// where it changed, rectangle by rectangle, while the rectangles are few and cover at most
// this share of the target; beyond that it is drawn again whole.
constexpr std::size_t kMaxMendBoxes = 16;
constexpr double kMaxMendShare = 0.6;
// Boxes beyond this many are not paired up one by one (too slow for a frame): they become one.
constexpr std::size_t kMostPairedBoxes = 64;

// `united` must contain all of `boxes`: it turns away distant boxes with one test. Passing it
// proves nothing yet: with boxes at x 0..9 and 90..99 it spans 0..99, and a box at 40..49 is only
// turned away by the one-by-one check.
bool touchesAny(const std::vector<PixelBox>& boxes, const PixelBox& united, const PixelBox& box) {
    if (!united.intersects(box)) {
        return false;
    }
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const PixelBox& b) { return b.intersects(box); });
}

// Every merge restarts the scan, since the grown box may reach one already passed over. With x
// ranges 0..4, 10..14 and 3..11 in the same rows, the first and third become 0..11, which now
// meets 10..14, and 0..14 is left. Each merge removes a box, so the loop ends.
void mergeOverlapping(std::vector<PixelBox>& boxes) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                if (boxes[i].intersects(boxes[j])) {
                    boxes[i].unite(boxes[j]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
}

// Boxes that overlap are merged, until none does. While there are more than `limit`, the two
// whose union adds the fewest pixels are merged, so that scattered places (the cells of a
// cleared row, the bursts over them) stay apart instead of becoming the rectangle around all.
std::vector<PixelBox> mergedBoxes(std::vector<PixelBox> boxes, std::size_t limit) {
    mergeOverlapping(boxes);
    // The search below compares all pairs again for each merge, so its cost grows steeply with the
    // count. The single rectangle may be far larger than the changes, and the caller's area check
    // then decides whether mending still pays.
    if (boxes.size() > kMostPairedBoxes) {
        PixelBox all;
        for (const PixelBox& b : boxes) {
            all.unite(b);
        }
        return {all};
    }
    // `limit` must be at least 1, because a merge needs two boxes to pick from.
    while (boxes.size() > limit) {
        std::size_t bestI = 0;
        std::size_t bestJ = 1;
        std::int64_t bestAdded = -1;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                PixelBox united = boxes[i];
                united.unite(boxes[j]);
                // Two 10 by 10 boxes in a row with a gap of 2 unite to 22 by 10, so 220 - 100 -
                // 100 = 20 pixels are added. The boxes do not overlap here, so the result is not
                // negative and -1 can stand for no pair chosen yet.
                const std::int64_t added = united.area() - boxes[i].area() - boxes[j].area();
                if (bestAdded < 0 || added < bestAdded) {
                    bestAdded = added;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        boxes[bestI].unite(boxes[bestJ]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bestJ));
        // The union can cover boxes that lay between the two, so the list is made free of overlaps
        // again before the next round.
        mergeOverlapping(boxes);
    }
    return boxes;
}

// A plain sum: it equals the pixels covered only when the boxes do not overlap, which is how
// mergedBoxes returns them.
std::int64_t areaOf(const std::vector<PixelBox>& boxes) {
    std::int64_t area = 0;
    for (const PixelBox& b : boxes) {
        area += b.area();
    }
    return area;
}

double screenArea(const DrawList& list) {
    return static_cast<double>(list.outputSize().width) *
           static_cast<double>(list.outputSize().height);
}

// The draws `a` of `la` and `b` of `lb` are the same, one for one and in order.
bool sameSequence(const DrawList& la, std::span<const std::uint32_t> a, const DrawList& lb,
                  std::span<const std::uint32_t> b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (!sameDraw(la, la.commands()[a[k]], lb, lb.commands()[b[k]])) {
            return false;
        }
    }
    return true;
}

} // namespace

FrameComposer::FrameComposer() = default;

FrameComposer::~FrameComposer() = default;

// Turning retention off drops the remembered frame and the cache at once, so turning it on again
// later starts from a full draw.
void FrameComposer::setRetaining(bool retaining) {
    retaining_ = retaining;
    if (!retaining) {
        forget();
    }
}

// Call this when the window's or the cache's content can no longer be relied on. The indexes are
// cleared together with the lists they point into, since their entries would otherwise refer to
// commands that are gone. With no previous frame, the next compose trusts nothing and draws in
// full. The frame number and picture version keep counting.
void FrameComposer::forget() {
    damage_.clear();
    cache_.reset();
    cacheRenderer_ = nullptr;
    cacheValid_ = false;
    cachedList_ = {};
    cachedStill_.clear();
    cachedIndex_.clear();
    previous_ = {};
    previousVisible_.clear();
    previousStill_.clear();
    previousIndex_.clear();
    previousVisibleIndex_.clear();
    hasPrevious_ = false;
    previousRenderer_ = nullptr;
    windowShowsPrevious_ = false;
    targetHoldsPrevious_ = false;
}

// Draws the commands named by `order` batch by batch and returns the number of batches. It neither
// begins nor ends a frame, so the same code serves the window, the cache and a single mended box.
int FrameComposer::submit(Renderer& renderer, const DrawList& list,
                          std::span<const std::uint32_t> order) {
    const std::vector<Batch> batches = planBatches(list, order);
    for (const Batch& batch : batches) {
        renderer.setDrawState(batch.state);
        for (const std::uint32_t index : batch.commands) {
            const DrawCommand& command = list.commands()[index];
            renderer.drawTrianglesInPixels(command.texture, list.vertices(command),
                                           list.indices(command));
        }
    }
    // Back to the default state, alpha blending without a clip, so that the last batch's state
    // does not leak into what is drawn next.
    renderer.setDrawState({});
    return static_cast<int>(batches.size());
}

// Compares the draws only. Size and clear colour are not looked at, so the answer counts only once
// compose has found the target to be the same.
bool FrameComposer::sameAsBefore(const DrawList& list,
                                 std::span<const std::uint32_t> visible) const {
    return sameSequence(list, visible, previous_, previousVisible_);
}

void FrameComposer::drawInFull(Renderer& renderer, const DrawList& list,
                               std::span<const std::uint32_t> visible, bool present) {
    renderer.beginFrame(list.clearColor());
    submit(renderer, list, visible);
    renderer.endFrame(present);
    stats_.liveDraws = static_cast<int>(visible.size());
    stats_.drawCalls = renderer.geometryCallsThisFrame();
    stats_.presented = present;
}

void FrameComposer::composeDamaged(Renderer& renderer, const DrawList& list,
                                   std::span<const std::uint32_t> visible, bool trusted,
                                   bool present) {
    // `trusted` says that the target still holds the remembered picture. Without that, the pixels
    // outside the changed boxes could be anything, and mending would leave them on screen.
    if (!trusted) {
        drawInFull(renderer, list, visible, present);
        return;
    }
    // Where draws left, joined or moved in the order, and nowhere else, the picture changed.
    // SDL's software renderer rounds a quad's corners down to whole pixels, so it may paint a
    // pixel beyond each edge of what the pixel centres say: the rectangles take one more.
    const int w = static_cast<int>(list.outputSize().width);
    const int h = static_cast<int>(list.outputSize().height);
    const auto widened = [w, h](PixelBox b) {
        return PixelBox{std::max(b.minX - 1, 0), std::max(b.minY - 1, 0),
                        std::min(b.maxX + 1, w - 1), std::min(b.maxY + 1, h - 1)};
    };
    // A draw that only changed its place in the order counts as changed. Before A B, now B A: B
    // matches position 1 and A stays unmatched, so A's box is added once as new and once as gone,
    // and the two merge into one.
    const std::vector<int> match = matchInOrder(list, visible, previousVisibleIndex_);
    std::vector<bool> kept(previousVisible_.size(), false);
    std::vector<PixelBox> changed;
    for (std::size_t k = 0; k < visible.size(); ++k) {
        if (match[k] < 0) {
            changed.push_back(widened(list.commands()[visible[k]].touched));
        } else {
            kept[static_cast<std::size_t>(match[k])] = true;
        }
    }
    for (std::size_t k = 0; k < previousVisible_.size(); ++k) {
        if (!kept[k]) {
            changed.push_back(widened(previous_.commands()[previousVisible_[k]].touched));
        }
    }
    const std::vector<PixelBox> boxes = mergedBoxes(std::move(changed), kMaxMendBoxes);
    const std::int64_t area = areaOf(boxes);
    // On a 1000 by 500 target the limit is 300000 pixels; a larger changed area is drawn as a
    // whole frame instead.
    if (static_cast<double>(area) > kMaxMendShare * screenArea(list)) {
        drawInFull(renderer, list, visible, present);
        return;
    }
    stats_.damageBoxes = static_cast<int>(boxes.size());
    stats_.damagePixels = area;
    stats_.cachedDraws = static_cast<int>(visible.size());
    stats_.partial = true;
    damage_ = boxes;
    if (boxes.empty()) {
        return;
    }
    renderer.beginFrameWithoutClear();
    std::vector<std::uint32_t> inBox;
    for (const PixelBox& box : boxes) {
        inBox.clear();
        for (const std::uint32_t i : visible) {
            // Unchanged draws are taken too, because the fill below wipes everything in the box.
            // The draw is widened like the boxes, since it may paint one pixel beyond its own
            // bounds. `visible` is walked in order, so the draws keep their stacking.
            if (widened(list.commands()[i].touched).intersects(box)) {
                inBox.push_back(i);
            }
        }
        renderer.setClip(&box);
        renderer.fillBox(box, list.clearColor());
        submit(renderer, list, inBox);
        stats_.liveDraws += static_cast<int>(inBox.size());
    }
    renderer.setClip(nullptr);
    // A draw that reaches into several boxes is counted live once for each. With 10 visible draws
    // and three boxes of 4 draws, 12 are live, and the minimum keeps the cached count at 0 instead
    // of -2.
    stats_.cachedDraws -= std::min(stats_.cachedDraws, stats_.liveDraws);
    stats_.drawCalls = renderer.geometryCallsThisFrame();
    if (present) {
        renderer.presentRects(boxes);
    } else {
        renderer.endFrame(false);
    }
    stats_.presented = present;
}

// Only the recorded contents are compared; that the cache exists, has the right size and belongs
// to this renderer is for composeRetained to check first.
bool FrameComposer::cacheShows(const DrawList& list, std::span<const std::uint32_t> still) const {
    return cacheValid_ && list.sameTarget(cachedList_) &&
           sameSequence(list, still, cachedList_, cachedStill_);
}

// Must run right after the cache was drawn, so that the record and the pixels agree. The index is
// built on the copy, not on `list`, because it keeps a pointer to its list and the caller's may
// change before the next frame.
void FrameComposer::rememberCache(const DrawList& list, std::span<const std::uint32_t> still) {
    cachedList_ = list;
    cachedStill_.assign(still.begin(), still.end());
    cachedIndex_.build(cachedList_, cachedStill_);
}

bool FrameComposer::redrawCache(Renderer& renderer, const DrawList& list,
                                std::span<const std::uint32_t> still) {
    const int w = static_cast<int>(list.outputSize().width);
    const int h = static_cast<int>(list.outputSize().height);
    // The target is kept for reuse while renderer and size stay the same. If it cannot be created,
    // false makes composeRetained draw the frame directly.
    if (!cache_ || cacheRenderer_ != &renderer || cache_->width() != w || cache_->height() != h) {
        cache_ = RenderTarget::create(renderer, w, h);
        cacheRenderer_ = &renderer;
        if (!cache_) {
            return false;
        }
    }
    cache_->begin(list.clearColor());
    if (!cache_->isActive()) {
        return false;
    }
    submit(renderer, list, still);
    renderer.flush();
    stats_.cacheDrawCalls = renderer.geometryCallsThisFrame();
    cache_->end();
    stats_.cacheRedrawn = true;
    rememberCache(list, still);
    return true;
}

bool FrameComposer::repairCache(Renderer& renderer, const DrawList& list,
                                std::span<const std::uint32_t> still) {
    // Another clear colour would show wherever no draw covers the cache, which mending boxes
    // cannot put right.
    if (!list.sameTarget(cachedList_)) {
        return false;
    }
    const auto& commands = list.commands();
    // Only where the draws both pictures share keep their order is the picture outside the
    // changed places the same; a draw found twice is not told apart, and the picture is drawn
    // again.
    std::vector<int> match(still.size(), -1);
    std::vector<bool> kept(cachedStill_.size(), false);
    std::vector<std::uint32_t> found;
    int last = -1;
    for (std::size_t k = 0; k < still.size(); ++k) {
        cachedIndex_.find(list, commands[still[k]], found);
        if (found.size() > 1) {
            return false;
        }
        if (found.size() == 1) {
            const int position = static_cast<int>(found[0]);
            // Stricter than composeDamaged, which mends reordered draws: here the repair is given
            // up. Cached A B C, now A C B: C takes position 2, then B at 1 is behind it. The
            // `kept` test catches two draws of this frame that equal the same cached one.
            if (kept[found[0]] || position < last) {
                return false;
            }
            kept[found[0]] = true;
            match[k] = position;
            last = position;
        }
    }
    std::vector<PixelBox> changed;
    // A cached draw without a partner has left, so its old place must be mended. The loop after it
    // adds the places of new draws; a moved draw shows up in both.
    for (std::size_t i = 0; i < cachedStill_.size(); ++i) {
        if (!kept[i]) {
            changed.push_back(cachedList_.commands()[cachedStill_[i]].touched);
        }
    }
    for (std::size_t k = 0; k < still.size(); ++k) {
        if (match[k] < 0) {
            changed.push_back(commands[still[k]].touched);
        }
    }
    const std::vector<PixelBox> boxes = mergedBoxes(std::move(changed), kMaxMendBoxes);
    if (static_cast<double>(areaOf(boxes)) > kMaxMendShare * screenArea(list)) {
        return false;
    }
    // Begun over the existing picture rather than with a clear colour, as the pixels outside the
    // boxes have to survive.
    cache_->beginOver();
    if (!cache_->isActive()) {
        return false;
    }
    std::vector<std::uint32_t> inBox;
    for (const PixelBox& box : boxes) {
        inBox.clear();
        for (const std::uint32_t i : still) {
            if (commands[i].touched.intersects(box)) {
                inBox.push_back(i);
            }
        }
        renderer.setClip(&box);
        // The box is emptied first: blending the draws over their own old pixels would apply
        // translucent ones twice.
        renderer.fillBox(box, list.clearColor());
        submit(renderer, list, inBox);
    }
    renderer.setClip(nullptr);
    stats_.cacheDrawCalls = renderer.geometryCallsThisFrame();
    cache_->end();
    stats_.cacheRepaired = true;
    rememberCache(list, still);
    return true;
}

void FrameComposer::composeRetained(Renderer& renderer, const DrawList& list,
                                    std::span<const std::uint32_t> visible, bool present) {
    const auto& commands = list.commands();
    // Still draws go to the cached picture unless they lie over a changing one.
    std::vector<std::uint32_t> still;
    std::vector<std::uint32_t> live;
    std::vector<PixelBox> liveBoxes;
    PixelBox liveBounds;
    const bool comparable = hasPrevious_ && previousRenderer_ == &renderer;
    for (const std::uint32_t i : visible) {
        const DrawCommand& c = commands[i];
        const bool unchanged = comparable && previousIndex_.contains(list, c);
        // The cache is copied first and live draws go on top, so an unchanged draw lying over a
        // live one must be live too, or it would end up beneath. Its own box joins the live ones,
        // which pulls in whatever overlaps it later in the order.
        if (unchanged && !touchesAny(liveBoxes, liveBounds, c.touched)) {
            still.push_back(i);
        } else {
            live.push_back(i);
            liveBoxes.push_back(c.touched);
            liveBounds.unite(c.touched);
        }
    }
    bool useCache = false;
    // Cheapest choice first: use the cache as it is, mend it, or redraw it. A redraw waits until
    // the still draws repeat. If one draw keeps moving, the first frame has no still draws, the
    // second finds some but none remembered and is drawn in full, and the third sees the same set
    // again and fills the cache.
    if (!still.empty()) {
        const bool cacheFits = cacheValid_ && cache_ && cacheRenderer_ == &renderer &&
                               cache_->width() == static_cast<int>(list.outputSize().width) &&
                               cache_->height() == static_cast<int>(list.outputSize().height);
        if (cacheFits && cacheShows(list, still)) {
            useCache = true;
        } else if (cacheFits && repairCache(renderer, list, still)) {
            useCache = true;
        } else if (!live.empty() && comparable && list.sameTarget(previous_) &&
                   sameSequence(list, still, previous_, previousStill_)) {
            cacheValid_ = redrawCache(renderer, list, still);
            useCache = cacheValid_;
        }
    }
    if (useCache) {
        // No clear is needed, as the copied picture has the output's size and already contains the
        // clear colour.
        renderer.beginFrameWithoutClear();
        cache_->copyToOutput();
        submit(renderer, list, live);
        renderer.endFrame(present);
        stats_.fromCache = true;
        stats_.cachedDraws = static_cast<int>(still.size());
        stats_.liveDraws = static_cast<int>(live.size());
        // The extra call is the copy of the cache.
        stats_.drawCalls = renderer.geometryCallsThisFrame() + 1;
        stats_.presented = present;
    } else {
        drawInFull(renderer, list, visible, present);
    }
    rememberFrame(renderer, list, visible, std::move(still), present);
}

void FrameComposer::rememberFrame(const Renderer& renderer, const DrawList& list,
                                  std::span<const std::uint32_t> visible,
                                  std::vector<std::uint32_t> still, bool present) {
    previous_ = list;
    previousVisible_.assign(visible.begin(), visible.end());
    previousStill_ = std::move(still);
    std::vector<std::uint32_t> all(list.commands().size());
    for (std::uint32_t i = 0; i < all.size(); ++i) {
        all[i] = i;
    }
    // This index covers hidden draws too, so one that was covered last frame and is uncovered now
    // still counts as unchanged. The visible index is separate because composeDamaged uses its
    // positions as places in `previousVisible_`.
    previousIndex_.build(previous_, all);
    previousVisibleIndex_.build(previous_, previousVisible_);
    hasPrevious_ = true;
    previousRenderer_ = &renderer;
    // Taken after the frame was drawn: if the count differs at the next compose, someone else
    // began a window frame in between and the picture is no longer relied on.
    windowFramesAfter_ = renderer.windowFramesBegun();
    windowShowsPrevious_ = present;
    targetHoldsPrevious_ = !present || renderer.keepsWindowPicture();
}

void FrameComposer::compose(Renderer& renderer, DrawList& list, bool present) {
    stats_ = {};
    stats_.frameNumber = ++frameNumber_;
    damage_.clear();
    // Taken before occlusion runs, over the whole list as it was submitted.
    const std::uint64_t checksum = list.checksum();
    const auto& commands = list.commands();
    stats_.draws = static_cast<int>(commands.size());
    hideOccluded(list);
    std::vector<std::uint32_t> visible;
    visible.reserve(commands.size());
    for (std::uint32_t i = 0; i < commands.size(); ++i) {
        if (!commands[i].hidden) {
            visible.push_back(i);
        }
    }
    stats_.hidden = stats_.draws - static_cast<int>(visible.size());

    // The window holds the last frame exactly when nobody drew on it since and nothing
    // spoilt it (forget).
    const bool windowHoldsPrevious = hasPrevious_ && previousRenderer_ == &renderer &&
                                     renderer.windowFramesBegun() == windowFramesAfter_ &&
                                     list.sameTarget(previous_);
    const bool same = windowHoldsPrevious && sameAsBefore(list, visible);
    if (!same) {
        ++pictureVersion_;
    }
    // Shown, the window has it; not shown, the target still holds it unless a present since
    // left the back buffer undefined.
    if (retaining_ && same && (present ? windowShowsPrevious_ : targetHoldsPrevious_)) {
        // Nothing to draw, nothing to show: the window has this very picture.
        stats_.unchanged = true;
        // The remembered frame stays as it is, since its visible draws equal these.
        stats_.cachedDraws = static_cast<int>(visible.size());
    } else if (retaining_ && (renderer.keepsWindowPicture() || (unshownFramesKept_ && !present))) {
        // Shown, only what the window shows can be built on; not shown, what the target holds.
        const bool kept = present ? windowShowsPrevious_ : targetHoldsPrevious_;
        // The still set is passed on empty, because this path keeps no cached picture.
        composeDamaged(renderer, list, visible, windowHoldsPrevious && kept, present);
        rememberFrame(renderer, list, visible, {}, present);
    } else if (retaining_) {
        composeRetained(renderer, list, visible, present);
    } else {
        // Nothing is remembered on this path, so the next frame has no earlier one to match and
        // the picture version rises again.
        drawInFull(renderer, list, visible, present);
    }
    stats_.pictureVersion = pictureVersion_;
    renderer.setFrameChecksum(checksum);
}

} // namespace eng
