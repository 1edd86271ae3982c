#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// One-shot callbacks that fire after a delay, each under a key of its owner. A node keeps one
// for its own callbacks; the scheduler keeps one for owners that are not nodes. Advancing
// never walks a list that a callback can change: it takes the ids first and skips what was
// removed meanwhile, and timers added by a callback start counting on the next advance.
class TimerList {
public:
    // The argument is the time since the callback was scheduled.
    using Callback = std::function<void(float)>;

    // A key already in use for `owner` is replaced: the newest schedule wins.
    void scheduleOnce(Callback callback, float delay, std::string key, const void* owner = nullptr);
    // False if nothing was scheduled under that key.
    bool unschedule(const std::string& key, const void* owner = nullptr);
    void unscheduleAll(const void* owner);
    void clear();

    bool isScheduled(const std::string& key, const void* owner = nullptr) const;
    bool empty() const { return timers_.empty(); }
    std::size_t size() const { return timers_.size(); }

    // Adds `dt` to every timer and calls those that are due, in the order they were
    // scheduled. `keepGoing`, when given, is asked before each call; once it says no the
    // remaining timers neither count this time nor fire (their owner left the stage).
    void advance(float dt, const std::function<bool()>& keepGoing = {});

private:
    struct Timer {
        std::uint64_t id = 0;
        const void* owner = nullptr;
        std::string key;
        double delay = 0.0;
        double elapsed = 0.0;
        Callback callback;
    };

    std::vector<Timer>::iterator find(const std::string& key, const void* owner);

    std::vector<Timer> timers_;
    std::uint64_t nextId_ = 1;
};

} // namespace eng
