#pragma once

#include "engine/base/RefPtr.h"
#include "engine/director/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/math/Color4B.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameComposer.h"

#include <cstdint>
#include <memory>

namespace eng {

class DrawSink;
class Node;
class Renderer;
class Scene;
class SpriteFrameCache;
class TextureCache;
class View;

// Runs the game: the running scene, scene changes (at once or cross-faded), the frame loop and
// what it ticks. One per process (getInstance); tests start from a fresh one with
// resetInstance().
//
// A frame is mainLoop(dt): a pending scene change is applied, the scheduler ticks (callbacks,
// updates, actions), a cross-fade advances, and the scene is drawn if a renderer is attached
// (and setDrawsEveryFrame was not turned off).
// Scene changes asked for during a frame, or between frames, take effect at the start of the
// next frame, never while anything iterates the tree.
class Director {
public:
    static Director& getInstance();
    // Destroys the instance (its scenes leave the stage first); the next getInstance() makes a
    // new one.
    static void resetInstance();

    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // Scenes ---------------------------------------------------------------------------------

    // The first scene enters at once; if a scene runs already this is replaceScene.
    void runWithScene(RefPtr<Scene> scene);
    // The old scene leaves and the new one enters at the start of the next frame.
    void replaceScene(RefPtr<Scene> scene);
    // Cross-fade: from the start of the next frame both scenes run and are drawn, the new one
    // over the old with its opacity rising from 0 to 255 over `seconds`, which for opaque
    // scenes blends the old one out as the new one comes in. The new scene enters when the
    // fade starts, the old one leaves when it ends. Input is ignored meanwhile.
    void replaceScene(RefPtr<Scene> scene, float seconds);

    // The scene that has the stage; during a cross-fade the incoming one.
    Scene* getRunningScene() const { return running_.get(); }
    // During a cross-fade, the scene fading out; else null.
    Scene* getOutgoingScene() const { return outgoing_.get(); }
    bool isInTransition() const { return outgoing_ != nullptr; }
    // Opacity the running scene is drawn with: rising during a cross-fade, else 255.
    std::uint8_t getFadeOpacity() const;
    // A scene change asked for and not yet applied.
    bool hasPendingScene() const { return pending_ != nullptr; }

    // Frame loop -----------------------------------------------------------------------------

    // One frame of `dt` seconds. Does nothing while the animation is stopped.
    void mainLoop(float dt);

    // Seconds per frame the window loop should aim for.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // Nothing timed runs: no action, callback or update, no scene change pending or fading.
    // A frame then draws what the last one drew unless input or outside code changes the
    // scene, so the window loop may sleep until the next event.
    bool isIdle() const { return !pending_ && !outgoing_ && !scheduler_.hasTimedWork(); }

    // Asks the window loop to finish.
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }

    // Off: mainLoop only ticks, and whoever reads frames draws them with drawFrame (a headless
    // run that saves a screenshot now and then draws nothing in between). On by default.
    void setDrawsEveryFrame(bool draws) { drawsEveryFrame_ = draws; }
    bool drawsEveryFrame() const { return drawsEveryFrame_; }

    // Frames run and time ticked since the director was made.
    std::uint64_t getTotalFrames() const { return totalFrames_; }
    double getTotalTime() const { return totalTime_; }

    // Parts ----------------------------------------------------------------------------------

    Scheduler& getScheduler() { return scheduler_; }
    EventDispatcher& getEventDispatcher() { return dispatcher_; }

    // Null until one is set.
    View* getView() const { return view_.get(); }
    void setView(std::unique_ptr<View> view);
    // The view's visible area changed: every node of the running, outgoing and pending scenes
    // hears it (Node::onViewResized).
    void viewResized();
    // The view's visible area; the zero rectangle without a view.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // Null means nothing is drawn (tests of logic). The director owns the renderer.
    Renderer* getRenderer() const { return renderer_.get(); }
    void setRenderer(std::unique_ptr<Renderer> renderer);

    // The process-wide caches sprites load from.
    TextureCache& getTextureCache();
    SpriteFrameCache& getSpriteFrameCache();

    // Drawing --------------------------------------------------------------------------------

    void setClearColor(Color4B color) { clearColor_ = color; }
    Color4B getClearColor() const { return clearColor_; }

    // Sends the running scenes (both during a cross-fade) to `sink`, in design units, then the
    // notification node over them.
    void drawScene(DrawSink& sink);

    // A node drawn above whatever scene runs, in design units (notices that every screen
    // shows, such as a failing save); null for none. It takes no input and no scheduling: it
    // looks at what it shows when it is drawn.
    void setNotificationNode(RefPtr<Node> node);
    Node* getNotificationNode() const { return notification_.get(); }
    // One frame on the renderer, if there is one: clear, draw the scene and, if `present`,
    // show it (read pixels back before presenting). Draws hidden under opaque pictures are
    // left out, the rest batched by texture, and what stayed still is shown from a cached
    // picture (FrameComposer): the pixels are those of drawing the scene node by node.
    void drawFrame(bool present = true);

    // Off: every frame is drawn in full, nothing kept from the frame before. On by default.
    void setRetainedDrawing(bool retained) { composer_.setRetaining(retained); }
    bool isRetainedDrawing() const { return composer_.isRetaining(); }
    // The window no longer shows the last frame (uncovered, moved, resized, its renderer
    // reset): the next drawFrame draws and shows it whole.
    void forgetShownFrame() { composer_.forget(); }
    // Frames drawn and not shown stay on the target (a headless session that only reads them
    // back): each such frame draws only what changed (FrameComposer::setUnshownFramesKept).
    void setUnshownFramesKept(bool kept) { composer_.setUnshownFramesKept(kept); }
    // What the last drawFrame cost: draws, hidden ones, draw calls, cached and live ones.
    const FrameStats& getFrameStats() const { return composer_.lastFrame(); }
    // Who drew the last frame: what it cost and the rectangles it drew.
    const FrameComposer& getFrameComposer() const { return composer_; }
    // The last drawFrame's draws, in pixels, hidden ones marked.
    const DrawList& getLastDrawList() const { return drawList_; }

private:
    // Only getInstance() makes one: nodes register with the instance's scheduler.
    Director();

    void shutdown();
    void applyPendingScene();
    void finishTransition();
    void setRunning(RefPtr<Scene> scene);

    // Declared first, destroyed last: scenes and caches may hold its textures.
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<View> view_;
    Scheduler scheduler_;
    EventDispatcher dispatcher_;

    RefPtr<Scene> running_;
    RefPtr<Scene> outgoing_;
    RefPtr<Scene> pending_;
    RefPtr<Node> notification_;
    float pendingFade_ = 0.0f;
    double fadeDuration_ = 0.0;
    double fadeElapsed_ = 0.0;

    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool ended_ = false;
    bool drawsEveryFrame_ = true;
    DrawList drawList_;
    FrameComposer composer_;
    std::uint64_t totalFrames_ = 0;
    double totalTime_ = 0.0;
    Color4B clearColor_{0, 0, 0, 255};
};

} // namespace eng
