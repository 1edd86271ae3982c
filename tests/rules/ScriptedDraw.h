#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

// A random source that hands out a fixed list of draws, so a test decides every random
// choice and can see how many draws the code took. Running past the end fails the test.
class ScriptedDraw {
public:
    explicit ScriptedDraw(std::vector<int> draws, bool repeatLast = false)
        : state_(std::make_shared<State>(State{std::move(draws), 0, repeatLast})) {}

    int operator()() const {
        State& s = *state_;
        if (s.next >= s.draws.size()) {
            if (s.repeatLast && !s.draws.empty()) {
                return s.draws.back();
            }
            ADD_FAILURE() << "more random draws than scripted (" << s.draws.size() << ")";
            return 0;
        }
        return s.draws[s.next++];
    }

    std::size_t used() const { return state_->next; }

private:
    struct State {
        std::vector<int> draws;
        std::size_t next;
        bool repeatLast;
    };
    // Shared so that copies handed to the code under test advance the same script.
    std::shared_ptr<State> state_;
};
