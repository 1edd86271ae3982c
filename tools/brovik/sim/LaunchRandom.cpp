#include "tools/brovik/sim/LaunchRandom.h"

#include <cstdlib>
#include <cstring>

// glibc's rand() is random() on a 128-byte additive-feedback state, and srand() is srandom();
// initstate_r and random_r run the same generator on a state we own.
struct LaunchRandom::State {
    char buffer[128];
    random_data data;
};

LaunchRandom::LaunchRandom(unsigned seed) : state_(std::make_shared<State>()) {
    std::memset(state_.get(), 0, sizeof(State));
    initstate_r(seed, state_->buffer, sizeof state_->buffer, &state_->data);
}

LaunchRandom::~LaunchRandom() = default;

int LaunchRandom::next() {
    std::int32_t value = 0;
    random_r(&state_->data, &value);
    return static_cast<int>(value);
}

rules::RandomDraw LaunchRandom::draw() {
    return [state = state_]() {
        std::int32_t value = 0;
        random_r(&state->data, &value);
        return static_cast<int>(value);
    };
}
