#include "engine/render/FrameComposer.h"

#include "engine/render/BatchPlan.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameChecksum.h"
#include "engine/render/Occlusion.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace eng {

namespace {

// A cached picture is mended where it changed, region by region, while the regions are few
// and cover at most this share of the target; beyond that it is drawn again whole.
constexpr std::size_t kMaxRepairBoxes = 8;
constexpr double kMaxRepairShare = 0.5;

bool touchesAny(const std::vector<PixelBox>& boxes, const PixelBox& united, const PixelBox& box) {
    if (!united.intersects(box)) {
        return false;
    }
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const PixelBox& b) { return b.intersects(box); });
}

// Boxes that overlap are merged, until none does; more than `limit` become their union.
std::vector<PixelBox> mergedBoxes(std::vector<PixelBox> boxes, std::size_t limit) {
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
    if (boxes.size() > limit) {
        PixelBox all;
        for (const PixelBox& b : boxes) {
            all.unite(b);
        }
        boxes = {all};
    }
    return boxes;
}

std::vector<std::uint64_t> sortedHashes(const std::vector<std::uint64_t>& hashes) {
    std::vector<std::uint64_t> sorted = hashes;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

bool hasRepeats(const std::vector<std::uint64_t>& sorted) {
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

// The hashes of `sequence` that `other` (sorted) also has, in order.
std::vector<std::uint64_t> common(const std::vector<std::uint64_t>& sequence,
                                  const std::vector<std::uint64_t>& other) {
    std::vector<std::uint64_t> kept;
    for (const std::uint64_t h : sequence) {
        if (std::binary_search(other.begin(), other.end(), h)) {
            kept.push_back(h);
        }
    }
    return kept;
}

} // namespace

FrameComposer::FrameComposer() = default;

FrameComposer::~FrameComposer() = default;

void FrameComposer::setRetaining(bool retaining) {
    retaining_ = retaining;
    if (!retaining) {
        forget();
    }
}

void FrameComposer::forget() {
    cache_.reset();
    cacheRenderer_ = nullptr;
    cacheValid_ = false;
    cacheKey_ = 0;
    cachedHashes_.clear();
    cachedBoxes_.clear();
    previousStillKey_ = 0;
    previousDraws_.clear();
}

int FrameComposer::submit(Renderer& renderer, const DrawList& list,
                          std::span<const std::uint32_t> order) {
    const std::vector<Batch> batches = planBatches(list, order);
    for (const Batch& batch : batches) {
        for (const std::uint32_t index : batch.commands) {
            const DrawCommand& command = list.commands()[index];
            renderer.drawTrianglesInPixels(command.texture, list.vertices(command),
                                           list.indices(command));
        }
    }
    return static_cast<int>(batches.size());
}

void FrameComposer::remember(const DrawList& list, std::span<const std::uint32_t> still,
                             std::uint64_t key) {
    cacheKey_ = key;
    cachedHashes_.clear();
    cachedBoxes_.clear();
    for (const std::uint32_t i : still) {
        cachedHashes_.push_back(list.commands()[i].hash);
        cachedBoxes_.push_back(list.commands()[i].touched);
    }
}

bool FrameComposer::redrawCache(Renderer& renderer, const DrawList& list,
                                std::span<const std::uint32_t> still, std::uint64_t key) {
    const int w = static_cast<int>(list.outputSize().width);
    const int h = static_cast<int>(list.outputSize().height);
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
    remember(list, still, key);
    return true;
}

bool FrameComposer::repairCache(Renderer& renderer, const DrawList& list,
                                std::span<const std::uint32_t> still, std::uint64_t key) {
    const auto& commands = list.commands();
    std::vector<std::uint64_t> now;
    for (const std::uint32_t i : still) {
        now.push_back(commands[i].hash);
    }
    const std::vector<std::uint64_t> nowSorted = sortedHashes(now);
    const std::vector<std::uint64_t> cachedSorted = sortedHashes(cachedHashes_);
    // Only where the draws both pictures share keep their order is the picture outside the
    // changed places the same.
    if (hasRepeats(nowSorted) || hasRepeats(cachedSorted) ||
        common(now, cachedSorted) != common(cachedHashes_, nowSorted)) {
        return false;
    }
    std::vector<PixelBox> changed;
    for (std::size_t i = 0; i < cachedHashes_.size(); ++i) {
        if (!std::binary_search(nowSorted.begin(), nowSorted.end(), cachedHashes_[i])) {
            changed.push_back(cachedBoxes_[i]);
        }
    }
    for (std::size_t k = 0; k < still.size(); ++k) {
        if (!std::binary_search(cachedSorted.begin(), cachedSorted.end(), now[k])) {
            changed.push_back(commands[still[k]].touched);
        }
    }
    const std::vector<PixelBox> boxes = mergedBoxes(std::move(changed), kMaxRepairBoxes);
    std::int64_t area = 0;
    for (const PixelBox& b : boxes) {
        area += b.area();
    }
    const double screen = static_cast<double>(list.outputSize().width) *
                          static_cast<double>(list.outputSize().height);
    if (static_cast<double>(area) > kMaxRepairShare * screen) {
        return false;
    }
    cache_->beginOver();
    if (!cache_->isActive()) {
        return false;
    }
    for (const PixelBox& box : boxes) {
        std::vector<std::uint32_t> inBox;
        for (const std::uint32_t i : still) {
            if (commands[i].touched.intersects(box)) {
                inBox.push_back(i);
            }
        }
        renderer.setClip(&box);
        renderer.fillBox(box, list.clearColor());
        submit(renderer, list, inBox);
    }
    renderer.setClip(nullptr);
    stats_.cacheDrawCalls = renderer.geometryCallsThisFrame();
    cache_->end();
    stats_.cacheRepaired = true;
    remember(list, still, key);
    return true;
}

void FrameComposer::compose(Renderer& renderer, DrawList& list, bool present) {
    stats_ = {};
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

    // Still draws go to the cached picture unless they lie over a changing one.
    std::vector<std::uint32_t> still;
    std::vector<std::uint32_t> live;
    if (retaining_) {
        std::vector<PixelBox> liveBoxes;
        PixelBox liveBounds;
        for (const std::uint32_t i : visible) {
            const DrawCommand& c = commands[i];
            const bool unchanged =
                std::binary_search(previousDraws_.begin(), previousDraws_.end(), c.hash);
            if (unchanged && !touchesAny(liveBoxes, liveBounds, c.touched)) {
                still.push_back(i);
            } else {
                live.push_back(i);
                liveBoxes.push_back(c.touched);
                liveBounds.unite(c.touched);
            }
        }
        previousDraws_.clear();
        for (const DrawCommand& c : commands) {
            previousDraws_.push_back(c.hash);
        }
        std::sort(previousDraws_.begin(), previousDraws_.end());
    }
    // What the cached picture shows: the target's size, its clear colour, the still draws.
    FrameChecksum key;
    const Color4B clear = list.clearColor();
    key.addBytes(&clear, sizeof(clear));
    key.add(static_cast<std::uint64_t>(list.outputSize().width));
    key.add(static_cast<std::uint64_t>(list.outputSize().height));
    for (const std::uint32_t i : still) {
        key.add(commands[i].hash);
    }
    const std::uint64_t stillKey = key.value();

    bool useCache = false;
    if (retaining_ && !still.empty()) {
        const bool cacheFits = cacheValid_ && cache_ && cacheRenderer_ == &renderer &&
                               cache_->width() == static_cast<int>(list.outputSize().width) &&
                               cache_->height() == static_cast<int>(list.outputSize().height);
        if (cacheFits && cacheKey_ == stillKey) {
            useCache = true;
        } else if (cacheFits && repairCache(renderer, list, still, stillKey)) {
            useCache = true;
        } else if (!live.empty() && stillKey == previousStillKey_) {
            cacheValid_ = redrawCache(renderer, list, still, stillKey);
            useCache = cacheValid_;
        }
    }
    previousStillKey_ = stillKey;

    if (useCache) {
        renderer.beginFrameWithoutClear();
        cache_->copyToOutput();
        submit(renderer, list, live);
        renderer.endFrame(present);
        stats_.fromCache = true;
        stats_.cachedDraws = static_cast<int>(still.size());
        stats_.liveDraws = static_cast<int>(live.size());
        stats_.drawCalls = renderer.geometryCallsThisFrame() + 1;
    } else {
        renderer.beginFrame(list.clearColor());
        submit(renderer, list, visible);
        renderer.endFrame(present);
        stats_.liveDraws = static_cast<int>(visible.size());
        stats_.drawCalls = renderer.geometryCallsThisFrame();
    }
    renderer.setFrameChecksum(checksum);
}

} // namespace eng
