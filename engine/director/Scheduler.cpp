#include "engine/director/Scheduler.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace eng {

Scheduler::~Scheduler() {
    for (Node* node : nodes_) {
        if (node != nullptr) {
            node->scheduler_ = nullptr;
        }
    }
}

void Scheduler::addNode(Node* node) {
    if (node->scheduler_ != nullptr) {
        return;
    }
    node->scheduler_ = this;
    node->schedulerSlot_ = nodes_.size();
    nodes_.push_back(node);
}

void Scheduler::removeNode(Node* node) {
    if (node->scheduler_ != this) {
        return;
    }
    nodes_[node->schedulerSlot_] = nullptr;
    node->scheduler_ = nullptr;
}

void Scheduler::compact() {
    std::size_t out = 0;
    for (Node* node : nodes_) {
        if (node != nullptr) {
            node->schedulerSlot_ = out;
            nodes_[out++] = node;
        }
    }
    nodes_.resize(out);
}

std::size_t Scheduler::getNodeCount() const {
    return static_cast<std::size_t>(
        std::count_if(nodes_.begin(), nodes_.end(), [](const Node* n) { return n != nullptr; }));
}

bool Scheduler::hasTimedWork() const {
    // Nodes leave the list at the end of the tick that used up their work, and join it as
    // soon as they get some while running, so a node in the list is a node with work.
    return !ownerTimers_.empty() || getNodeCount() > 0;
}

void Scheduler::tick(float dt) {
    ownerTimers_.advance(dt);

    compact();
    // Held for the whole tick: a callback may remove any node, its own included.
    std::vector<RefPtr<Node>> nodes;
    nodes.reserve(nodes_.size());
    for (Node* node : nodes_) {
        nodes.emplace_back(node);
    }
    const auto ticking = [this](const RefPtr<Node>& node) {
        return node->scheduler_ == this && node->isRunning();
    };
    for (const auto& node : nodes) {
        if (ticking(node)) {
            node->tickTimers(dt);
        }
    }
    for (const auto& node : nodes) {
        if (ticking(node)) {
            node->tickUpdate(dt);
        }
    }
    for (const auto& node : nodes) {
        if (ticking(node)) {
            node->tickActions(dt);
        }
    }
    // Nodes with nothing left to tick stop costing anything until they get work again.
    for (const auto& node : nodes) {
        if (node->scheduler_ == this && !node->hasTimedWork()) {
            removeNode(node.get());
        }
    }
}

void Scheduler::scheduleOnce(TimerList::Callback callback, float delay, std::string key,
                             const void* owner) {
    ownerTimers_.scheduleOnce(std::move(callback), delay, std::move(key), owner);
}

void Scheduler::unschedule(const std::string& key, const void* owner) {
    ownerTimers_.unschedule(key, owner);
}

void Scheduler::unscheduleAll(const void* owner) {
    ownerTimers_.unscheduleAll(owner);
}

bool Scheduler::isScheduled(const std::string& key, const void* owner) const {
    return ownerTimers_.isScheduled(key, owner);
}

} // namespace eng
