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

bool touchesAny(const std::vector<PixelBox>& boxes, const PixelBox& united, const PixelBox& box) {
    if (!united.intersects(box)) {
        return false;
    }
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const PixelBox& b) { return b.intersects(box); });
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

bool FrameComposer::redrawCache(Renderer& renderer, const DrawList& list,
                                std::span<const std::uint32_t> order) {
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
    submit(renderer, list, order);
    renderer.flush();
    stats_.cacheDrawCalls = renderer.geometryCallsThisFrame();
    cache_->end();
    stats_.cacheRedrawn = true;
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
        const bool cached =
            cacheValid_ && cache_ && cacheRenderer_ == &renderer && cacheKey_ == stillKey;
        if (cached) {
            useCache = true;
        } else if (!live.empty() && stillKey == previousStillKey_) {
            cacheValid_ = redrawCache(renderer, list, still);
            cacheKey_ = stillKey;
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
