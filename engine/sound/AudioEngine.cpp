#include "engine/sound/AudioEngine.h"

#include "engine/sound/MixerAudioEngine.h"
#include "engine/sound/SilentAudioEngine.h"

#include <utility>

namespace eng {

namespace {

std::unique_ptr<AudioEngine>& engineSlot() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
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

std::unique_ptr<AudioEngine> setAudioEngine(std::unique_ptr<AudioEngine> engine) {
    return std::exchange(engineSlot(), std::move(engine));
}

} // namespace eng
