#pragma once

#include <utility>

namespace eng {

// How a replaceable process-wide service is swapped: each service declares, next to itself,
//
//     template <> struct ServiceSlot<AudioEngine> {
//         using Value = std::unique_ptr<AudioEngine>;
//         static Value exchange(Value replacement); // puts it in, returns what was there
//     };
//
// and is then replaced only through ScopedOverride. The engine's are the sound engine, the
// settings store, the file paths and the open-link handler; the game adds its own above.
template <class Service>
struct ServiceSlot;

// Puts a replacement in a service's place for the life of this object and then puts back
// whatever was there, also when a test fails half-way. Overrides nest: each one restores the
// one before it, so they must end in the reverse order (as scopes and members do).
//
//     eng::ScopedOverride<eng::AudioEngine> silent(std::make_unique<eng::SilentAudioEngine>());
template <class Service>
class [[nodiscard]] ScopedOverride {
public:
    using Slot = ServiceSlot<Service>;
    using Value = typename Slot::Value;

    explicit ScopedOverride(Value replacement)
        : previous_(Slot::exchange(std::move(replacement))) {}
    ~ScopedOverride() { (void)Slot::exchange(std::move(previous_)); }

    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

private:
    Value previous_;
};

} // namespace eng
