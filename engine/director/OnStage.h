#pragma once

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace eng {

// The first child of `node` that is a T; null if none.
template <class T>
T* firstChildOf(const Node& node) {
    for (const auto& child : node.getChildren()) {
        if (auto* found = dynamic_cast<T*>(child.get())) {
            return found;
        }
    }
    return nullptr;
}

// The first child of the running scene that is a T (the incoming scene once a cross-fade to
// it has begun); null if none.
template <class T>
T* firstOnStage() {
    const Scene* scene = Director::getInstance().getRunningScene();
    return scene != nullptr ? firstChildOf<T>(*scene) : nullptr;
}

} // namespace eng
