/*
 * Entries sorted by hash let a binary search reach the run of draws sharing one hash, and sameDraw
 * then settles which of them are really equal. Lookups read the indexed list through a stored
 * pointer, so build comes first; before it, or after clear, nothing is found. matchInOrder walks
 * one frame's draws and claims positions handed out by find.
 */
#include "engine/render/DrawMatch.h"

#include "engine/render/DrawList.h"

#include <algorithm>

namespace eng {

void DrawIndex::build(const DrawList& list, std::span<const std::uint32_t> draws) {
    list_ = &list;
    entries_.clear();
    entries_.reserve(draws.size());
    const auto& commands = list.commands();
    for (std::uint32_t k = 0; k < draws.size(); ++k) {
        // `k` is the place within `draws`, `draws[k]` the place in the list: for draws {4, 7}, the
        // second entry has position 1 and index 7.
        entries_.push_back({commands[draws[k]].hash, k, draws[k]});
    }
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        // Ties fall back to position, so find yields equal draws in ascending order and
        // matchInOrder takes the earliest usable one.
        return a.hash != b.hash ? a.hash < b.hash : a.position < b.position;
    });
}

void DrawIndex::clear() {
    list_ = nullptr;
    entries_.clear();
}

void DrawIndex::find(const DrawList& list, const DrawCommand& command,
                     std::vector<std::uint32_t>& found) const {
    found.clear();
    if (list_ == nullptr) {
        return;
    }
    auto it = std::lower_bound(entries_.begin(), entries_.end(), command.hash,
                               [](const Entry& e, std::uint64_t h) { return e.hash < h; });
    for (; it != entries_.end() && it->hash == command.hash; ++it) {
        if (sameDraw(list, command, *list_, list_->commands()[it->index])) {
            found.push_back(it->position);
        }
    }
}

bool DrawIndex::contains(const DrawList& list, const DrawCommand& command) const {
    if (list_ == nullptr) {
        return false;
    }
    auto it = std::lower_bound(entries_.begin(), entries_.end(), command.hash,
                               [](const Entry& e, std::uint64_t h) { return e.hash < h; });
    for (; it != entries_.end() && it->hash == command.hash; ++it) {
        if (sameDraw(list, command, *list_, list_->commands()[it->index])) {
            return true;
        }
    }
    return false;
}

std::vector<int> matchInOrder(const DrawList& list, std::span<const std::uint32_t> now,
                              const DrawIndex& beforeIndex) {
    std::vector<int> match(now.size(), -1);
    std::vector<bool> taken(beforeIndex.size(), false);
    std::vector<std::uint32_t> candidates;
    int last = -1;
    for (std::size_t k = 0; k < now.size(); ++k) {
        beforeIndex.find(list, list.commands()[now[k]], candidates);
        for (const std::uint32_t position : candidates) {
            // Indexed A B C against now B A C: B takes 1, A at 0 is behind it and stays -1, C
            // takes 2.
            if (static_cast<int>(position) > last && !taken[position]) {
                match[k] = static_cast<int>(position);
                taken[position] = true;
                last = static_cast<int>(position);
                break;
            }
        }
    }
    return match;
}

} // namespace eng
