/*
 * Keeps the scenes on stage and runs the frame loop around them. A scene request only fills
 * pending_; the next mainLoop moves it into running_, then ticks the scheduler, advances a fade
 * and draws if asked to. While a fade lasts the old scene stays entered in outgoing_ until
 * finishTransition lets it go. Each new running scene goes through setRunning, so the dispatcher's
 * root follows it.
 */
#include "engine/director/Director.h"

#include "engine/base/TimeTolerance.h"
#include "engine/director/View.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DrawListSink.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

std::unique_ptr<Director>& instanceSlot() {
    static std::unique_ptr<Director> instance;
    return instance;
}

} // namespace

Director& Director::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new Director());
    }
    return *slot;
}

void Director::resetInstance() {
    auto& slot = instanceSlot();
    if (slot) {
        // Scenes leave the stage while the instance is still the registered one, so code in
        // their onExit that asks for the director finds this one and not a new one.
        slot->shutdown();
        slot.reset();
    }
}

Director::Director() = default;

Director::~Director() {
    // After resetInstance this is the second run; the first moved the scenes out, so none gets
    // onExit twice.
    shutdown();
}

void Director::shutdown() {
    pending_.reset();
    notification_.reset();
    dispatcher_.cancelAllTouches();
    // The dispatcher was given a raw pointer, so it is cleared before the scenes are released.
    dispatcher_.setSceneRoot(nullptr);
    if (RefPtr<Scene> old = std::move(outgoing_)) {
        old->onExit();
    }
    if (RefPtr<Scene> old = std::move(running_)) {
        old->onExit();
    }
}

// Scenes -------------------------------------------------------------------------------------

void Director::runWithScene(RefPtr<Scene> scene) {
    if (!scene) {
        return;
    }
    // A pending scene counts as well: when replaceScene came before any scene ran, this call takes
    // over that request.
    if (running_ || pending_) {
        replaceScene(std::move(scene));
        return;
    }
    setRunning(scene);
    scene->onEnter();
}

void Director::replaceScene(RefPtr<Scene> scene) {
    replaceScene(std::move(scene), 0.0f);
}

void Director::replaceScene(RefPtr<Scene> scene, float seconds) {
    if (!scene) {
        return;
    }
    // The latest request wins; it is applied at the start of the next frame.
    pending_ = std::move(scene);
    // Scene and fade time are overwritten together: a one-second fade to A followed by a plain
    // replaceScene to B gives B at once.
    pendingFade_ = std::max(0.0f, seconds);
}

void Director::setRunning(RefPtr<Scene> scene) {
    running_ = std::move(scene);
    dispatcher_.setSceneRoot(running_.get());
}

void Director::applyPendingScene() {
    if (!pending_) {
        return;
    }
    // Emptied before any hook runs, so a replaceScene made in onEnter is stored as a new request
    // for the next frame.
    RefPtr<Scene> next = std::move(pending_);
    if (outgoing_) {
        finishTransition(); // a new change cuts a running fade short
    }
    // Tested after the fade is ended. In a fade from A to B, asking for B only finishes the fade,
    // while asking for A exits A and then enters it again.
    if (next == running_) {
        return;
    }
    if (!running_) {
        setRunning(next);
        next->onEnter();
        return;
    }
    if (pendingFade_ <= 0.0f) {
        // The local reference keeps the old scene alive when setRunning overwrites running_. The
        // old scene has fully exited before the new one enters.
        const RefPtr<Scene> old = running_;
        old->onExitTransitionDidStart();
        old->onExit();
        setRunning(next);
        next->onEnter();
        return; // the old scene goes here, unless someone else holds it
    }
    // Touches that began on the old scene end now rather than mid-fade.
    dispatcher_.cancelAllTouches();
    dispatcher_.setInputBlocked(true);
    // Must precede setRunning, which drops running_'s reference to the old scene.
    outgoing_ = running_;
    fadeDuration_ = pendingFade_;
    fadeElapsed_ = 0.0;
    outgoing_->onExitTransitionDidStart();
    setRunning(next);
    next->onEnter();
}

void Director::finishTransition() {
    const RefPtr<Scene> old = std::move(outgoing_);
    dispatcher_.setInputBlocked(false);
    if (old) {
        old->onExit();
    }
}

// Frame loop ---------------------------------------------------------------------------------

void Director::mainLoop(float dt) {
    if (!animating_) {
        return;
    }
    dt = std::max(0.0f, dt);
    applyPendingScene();
    ++totalFrames_;
    totalTime_ += dt;
    scheduler_.tick(dt);
    if (outgoing_) {
        // The frame that starts a fade already adds its dt: a 1 s fade at 0.25 s per frame ends in
        // the fourth frame.
        fadeElapsed_ += dt;
        if (hasReached(fadeElapsed_, fadeDuration_)) {
            finishTransition();
        }
    }
    if (drawsEveryFrame_) {
        drawFrame();
    }
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) {
        animationInterval_ = seconds;
    }
}

// Parts --------------------------------------------------------------------------------------

void Director::setView(std::unique_ptr<View> view) {
    view_ = std::move(view);
}

namespace {

void tellViewResized(Node& node) {
    node.onViewResized();
    // A node may change its children as it refits: walk a snapshot.
    const std::vector<RefPtr<Node>> children = node.getChildren();
    for (const RefPtr<Node>& child : children) {
        tellViewResized(*child);
    }
}

} // namespace

void Director::viewResized() {
    // The braced list copies the references, so each scene stays alive during the walk even if a
    // node changes scenes.
    for (const RefPtr<Scene>& scene : {running_, outgoing_, pending_}) {
        if (scene) {
            tellViewResized(*scene);
        }
    }
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : Size();
}

Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2();
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    // What the composer kept was drawn with the old renderer. The texture cache is also switched
    // over before the assignment below destroys that renderer.
    composer_.forget();
    // Pictures loaded from now on go straight to this renderer and leave no copy in memory.
    TextureCache::getInstance().setUploadRenderer(renderer ? renderer->sdlRenderer() : nullptr);
    renderer_ = std::move(renderer);
}

TextureCache& Director::getTextureCache() {
    return TextureCache::getInstance();
}

SpriteFrameCache& Director::getSpriteFrameCache() {
    return SpriteFrameCache::getInstance();
}

// Drawing ------------------------------------------------------------------------------------

std::uint8_t Director::getFadeOpacity() const {
    if (!outgoing_) {
        return 255;
    }
    // A zero duration counts as complete, which avoids dividing by zero. At 0.25 s of 1 s the
    // result is 63.75, rounded to 64.
    const double t = fadeDuration_ > 0.0 ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0) : 1.0;
    return static_cast<std::uint8_t>(std::lround(255.0 * t));
}

void Director::setNotificationNode(RefPtr<Node> node) {
    notification_ = std::move(node);
}

void Director::drawScene(DrawSink& sink) {
    const AffineTransform world;
    if (outgoing_) {
        // The old scene stays at full opacity underneath; fading both would let the clear colour
        // show through.
        outgoing_->visit(sink, world, 255);
    }
    if (running_) {
        running_->visit(sink, world, getFadeOpacity());
    }
    if (notification_) {
        notification_->visit(sink, world, 255);
    }
}

void Director::drawFrame(bool present) {
    if (!renderer_) {
        return;
    }
    if (view_) {
        // Read from the view again for each frame, so a resize or new policy shows in the next
        // drawing.
        renderer_->setDesignToPixels(view_->designToPixels());
    }
    drawList_.begin(renderer_->designToPixels(), renderer_->outputSizePixels(), clearColor_);
    DrawListSink sink(drawList_);
    drawScene(sink);
    composer_.compose(*renderer_, drawList_, present);
}

} // namespace eng
