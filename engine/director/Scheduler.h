#pragma once

#include "engine/base/TimerList.h"

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

class Node;

// Ticks time once per frame: first the callbacks of owners that are not nodes, then, for
// every running node that has something to tick, its due callbacks, then its update(dt),
// then its actions. Nodes join and leave by themselves (entering and leaving the stage);
// the list is snapshot at the start of a tick, so nodes that join during a tick start on the
// next one, and nodes removed during a tick do nothing more in it.
class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void tick(float dt);

    // One-shot callbacks for owners that are not nodes (a manager object); `owner` only
    // identifies them. The same key and owner again replaces the earlier callback.
    void scheduleOnce(TimerList::Callback callback, float delay, std::string key,
                      const void* owner);
    void unschedule(const std::string& key, const void* owner);
    void unscheduleAll(const void* owner);
    bool isScheduled(const std::string& key, const void* owner) const;

    // Nodes being ticked (tests).
    std::size_t getNodeCount() const;
    // Whether a tick would do anything: a pending callback, or a running node with an update,
    // a callback or an action.
    bool hasTimedWork() const;

private:
    friend class Node;
    void addNode(Node* node);
    void removeNode(Node* node);
    void compact();

    TimerList ownerTimers_;
    std::vector<Node*> nodes_; // null where a node left; compacted at the next tick
};

} // namespace eng
