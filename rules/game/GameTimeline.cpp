#include "rules/game/GameTimeline.h"

#include <algorithm>

namespace rules {

void GameTimeline::schedule(GameTimer timer, double delay) {
    timers_.push_back({timer, delay, carried_});
}

void GameTimeline::advance(double dt, const std::function<void(GameTimer)>& handle) {
    for (Entry& entry : timers_) {
        entry.elapsed += dt;
    }
    // One due timer at a time, the earliest scheduled first: what it schedules goes to the
    // end of the list, with its lateness, and is looked at in this same advance.
    for (;;) {
        const auto due = std::find_if(timers_.begin(), timers_.end(), [](const Entry& entry) {
            return entry.elapsed + kTolerance >= entry.delay;
        });
        if (due == timers_.end()) {
            break;
        }
        const Entry entry = *due;
        timers_.erase(due);
        carried_ = entry.elapsed - entry.delay;
        handle(entry.timer);
        carried_ = 0.0;
    }
}

std::vector<GameTimer> GameTimeline::takeAll(GameTimer timer) {
    std::vector<GameTimer> taken;
    std::erase_if(timers_, [&](const Entry& entry) {
        if (entry.timer != timer) {
            return false;
        }
        taken.push_back(entry.timer);
        return true;
    });
    return taken;
}

} // namespace rules
