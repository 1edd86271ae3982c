/*
 * Creates scene nodes sized to the director's visible area at construction.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"

namespace eng {

RefPtr<Scene> Scene::create() {
    return makeRef<Scene>();
}

Scene::Scene() {
    setContentSize(Director::getInstance().getVisibleSize());
}

} // namespace eng
