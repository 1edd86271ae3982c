#include "engine/sound/AudioEngine.h"

#include "engine/sound/MixerAudioEngine.h"
#include "engine/sound/SilentAudioEngine.h"

#include <utility>

namespace eng {

namespace {

// Never destroyed: the application entry object shuts the sound down from its own destructor,
// which may run during static destruction at exit, after a function-local slot would be gone.
std::unique_ptr<AudioEngine>& engineSlot() {
    static auto* engine = new std::unique_ptr<AudioEngine>();
    return *engine;
}

} // namespace

std::unique_ptr<AudioEngine> createAudioEngine() {
    if (auto mixer = MixerAudioEngine::open()) {
        return mixer;
    }
    return std::make_unique<SilentAudioEngine>();
}

AudioEngine& audio() {
    std::unique_ptr<AudioEngine>& engine = engineSlot();
    if (!engine) {
        engine = createAudioEngine();
    }
    return *engine;
}

void endAudio() {
    if (std::unique_ptr<AudioEngine>& engine = engineSlot()) {
        engine->end();
    }
}

std::unique_ptr<AudioEngine>
ServiceSlot<AudioEngine>::exchange(std::unique_ptr<AudioEngine> engine) {
    return std::exchange(engineSlot(), std::move(engine));
}

} // namespace eng
