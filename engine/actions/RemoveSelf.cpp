/*
 * Detaches the target while step() still holds a reference to it.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace eng {

void RemoveSelf::execute() {
    if (Node* target = getTarget()) {
        target->removeFromParent();
    }
}

} // namespace eng
