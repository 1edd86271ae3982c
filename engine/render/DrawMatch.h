#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace eng {

class DrawList;
struct DrawCommand;

// Finds the draws of one frame in another by what they are (sameDraw), not by hash alone: the
// hash narrows the search to a few candidates and the comparison decides, so a collision
// costs a comparison and never passes a changed draw for an unchanged one.
class DrawIndex {
public:
    // Indexes the given draws of `list` (indices into its commands). The list must outlive
    // the index and stay unchanged.
    void build(const DrawList& list, std::span<const std::uint32_t> draws);
    void clear();

    // The draws equal to `command` of `list`, in the order they were given to build.
    // Appends to `found` (cleared first).
    void find(const DrawList& list, const DrawCommand& command,
              std::vector<std::uint32_t>& found) const;
    // Whether any draw equals `command`.
    bool contains(const DrawList& list, const DrawCommand& command) const;
    std::size_t size() const { return entries_.size(); }

private:
    const DrawList* list_ = nullptr;
    // (hash, position among the indexed draws, index into the list), sorted.
    struct Entry {
        std::uint64_t hash;
        std::uint32_t position;
        std::uint32_t index;
    };
    std::vector<Entry> entries_;
};

// The draws `now` (of `list`) matched to equal draws among those `beforeIndex` was built on,
// one to one and in the same order in both: for each draw of `now`, the position of its match
// among the indexed draws, or -1. A draw whose equal comes out of order stays unmatched, and
// so does that equal (a greedy choice may leave more unmatched than needed, never fewer).
std::vector<int> matchInOrder(const DrawList& list, std::span<const std::uint32_t> now,
                              const DrawIndex& beforeIndex);

} // namespace eng
