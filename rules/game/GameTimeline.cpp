#include "rules/game/GameTimeline.h"

#include <algorithm>

namespace rules {

void GameTimeline::schedule(GameTimer timer, double delay) {
    timers_.push_back({timer, delay, 0.0});
}

std::vector<GameTimer> GameTimeline::advance(double dt) {
    std::vector<GameTimer> due;
    std::vector<Entry> waiting;
    for (Entry& entry : timers_) {
        entry.elapsed += dt;
        if (entry.elapsed + kTolerance >= entry.delay) {
            due.push_back(entry.timer);
        } else {
            waiting.push_back(entry);
        }
    }
    timers_ = std::move(waiting);
    return due;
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

bool GameTimeline::has(GameTimer timer) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Entry& entry) { return entry.timer == timer; });
}

} // namespace rules
