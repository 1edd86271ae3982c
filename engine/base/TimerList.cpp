/*
 * Keeps one-shot timers and fires them as time is fed in through advance. A timer is known to
 * callers by key and owner together, and to advance by an id that is not shared with its
 * replacement, which lets callbacks change the list while it is being worked through.
 */
#include "engine/base/TimerList.h"

#include "engine/base/TimeTolerance.h"

#include <algorithm>
#include <utility>

namespace eng {

std::vector<TimerList::Timer>::iterator TimerList::find(const std::string& key, const void* owner) {
    return std::find_if(timers_.begin(), timers_.end(),
                        [&](const Timer& t) { return t.owner == owner && t.key == key; });
}

void TimerList::scheduleOnce(Callback callback, float delay, std::string key, const void* owner) {
    if (!callback) {
        return;
    }
    // Scheduling a key again replaces the waiting timer and restarts its delay. This must come
    // before `key` is moved from.
    unschedule(key, owner);
    Timer timer;
    timer.id = nextId_++;
    timer.owner = owner;
    timer.key = std::move(key);
    // A negative delay becomes 0.
    timer.delay = std::max(0.0f, delay);
    timer.callback = std::move(callback);
    timers_.push_back(std::move(timer));
}

bool TimerList::unschedule(const std::string& key, const void* owner) {
    const auto it = find(key, owner);
    if (it == timers_.end()) {
        return false;
    }
    timers_.erase(it);
    return true;
}

void TimerList::unscheduleAll(const void* owner) {
    std::erase_if(timers_, [owner](const Timer& t) { return t.owner == owner; });
}

void TimerList::clear() {
    timers_.clear();
}

bool TimerList::isScheduled(const std::string& key, const void* owner) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.owner == owner && t.key == key; });
}

void TimerList::advance(float dt, const std::function<bool()>& keepGoing) {
    // Timers added by a callback are not in this list, so they first gain time on the next
    // advance.
    std::vector<std::uint64_t> ids;
    ids.reserve(timers_.size());
    for (const Timer& t : timers_) {
        ids.push_back(t.id);
    }
    for (const std::uint64_t id : ids) {
        // Asked before timers_ is touched again, so a callback's effects can end the round; an
        // empty keepGoing means carry on.
        if (keepGoing && !keepGoing()) {
            return;
        }
        // Searched afresh because a callback may have moved or erased entries.
        const auto it = std::find_if(timers_.begin(), timers_.end(),
                                     [id](const Timer& t) { return t.id == id; });
        if (it == timers_.end()) {
            continue; // unscheduled by an earlier callback
        }
        it->elapsed += dt;
        if (!hasReached(it->elapsed, it->delay)) {
            continue;
        }
        // Off the list before the call, so the callback may schedule the same key again.
        Callback callback = std::move(it->callback);
        const auto elapsed = static_cast<float>(it->elapsed);
        timers_.erase(it);
        // The callback gets the time really passed: a delay of 0.4 reached by one step of 0.5
        // passes 0.5.
        callback(elapsed);
    }
}

} // namespace eng
