#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace eng {

// The root of what the director shows. Its lower-left corner is the design origin and it is
// as large as the visible area.
class Scene : public Node {
public:
    static RefPtr<Scene> create();
    Scene();
};

} // namespace eng
