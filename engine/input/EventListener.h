#pragma once

#include "engine/base/RefCounted.h"

namespace eng {

class EventDispatcher;
class Node;

// Something that wants input events. Attached to a node (Node::addEventListener), it is asked
// at the node's place in the draw order and lives as long as the node keeps it; registered
// with a fixed priority (EventDispatcher), it does not depend on any node.
class EventListener : public RefCounted {
public:
    enum class Kind { TouchOneByOne, Keyboard };

    Kind getKind() const { return kind_; }

    // A disabled listener is skipped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // The node it is attached to; null if none (fixed priority) or once the node is gone.
    Node* getNode() const { return node_; }
    // Attached to a node or registered with a fixed priority, and not removed since.
    bool isRegistered() const { return registered_; }

protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

private:
    friend class Node;
    friend class EventDispatcher;

    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    EventDispatcher* fixedOwner_ = nullptr; // set while registered with a fixed priority
    int fixedPriority_ = 0;
};

} // namespace eng
