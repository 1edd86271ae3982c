#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// A random source that hands out a fixed list of draws over and over. With {0, 6, 0} the
// dealer deals nothing but the 2 x 2 square (reach 0, group 6, its only shape).
class CyclingDraw {
public:
    explicit CyclingDraw(std::vector<int> draws)
        : draws_(std::make_shared<const std::vector<int>>(std::move(draws))) {}

    int operator()() const { return (*draws_)[(*next_)++ % draws_->size()]; }

private:
    std::shared_ptr<const std::vector<int>> draws_;
    std::shared_ptr<std::size_t> next_ = std::make_shared<std::size_t>(0);
};

// Draws that deal only 2 x 2 squares.
inline CyclingDraw squareDeals() {
    return CyclingDraw({0, 6, 0});
}
