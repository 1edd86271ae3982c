#pragma once

#include "rules/RandomDraw.h"

#include <memory>

// The C library's random numbers as a launch seeded with `seed` draws them (srand(seed),
// then rand() after rand()), but with a state of its own, so that many games can be played
// on many threads at once and each still deals exactly as `brovik replay --seed` does.
class LaunchRandom {
public:
    explicit LaunchRandom(unsigned seed);
    ~LaunchRandom();
    LaunchRandom(const LaunchRandom&) = delete;
    LaunchRandom& operator=(const LaunchRandom&) = delete;

    int next();
    // A draw function for the rules that takes its numbers from this generator.
    rules::RandomDraw draw();

private:
    struct State;
    std::shared_ptr<State> state_;
};
