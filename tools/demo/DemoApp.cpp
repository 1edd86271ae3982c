/*
 * Prepares the engine once it has launched and hands it a scene holding one DemoLayer, which does
 * the drawing from then on. The view, frame rate and picture folder are set first, since the
 * sprite sheet is asked for by bare name and the layer lays itself out from the visible area.
 * Going to the background stops the animation until the app returns.
 */
#include "DemoApp.h"

#include "DemoLayer.h"

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"

#include <SDL.h>

namespace demo {

using namespace eng;

bool DemoApp::applicationDidFinishLaunching() {
    Director& director = Director::getInstance();
    const Size frame = director.getView()->getFrameSize();
    SDL_Log("demo: %s renderer, frame %.0f x %.0f", director.getRenderer()->backendName().c_str(),
            frame.width, frame.height);
    // DemoLayer's offsets and cell pitch are in these design units, not in window pixels.
    director.getView()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FitWidth);
    director.setAnimationInterval(1.0 / 60.0);
    FileUtils::getInstance().setSearchPaths({resourceDir_ + "/images"});
    if (!SpriteFrameCache::getInstance().addSpriteFramesWithFile("elements.plist")) {
        // The blocks and effects then draw nothing; the rest of the screen still runs.
        SDL_Log("demo: no sprite sheet under %s/images", resourceDir_.c_str());
    }
    auto scene = Scene::create();
    scene->addChild(makeRef<DemoLayer>(cycles_));
    director.runWithScene(scene);
    return true;
}

void DemoApp::applicationDidEnterBackground() {
    Director::getInstance().stopAnimation();
}

void DemoApp::applicationWillEnterForeground() {
    Director::getInstance().startAnimation();
}

} // namespace demo
