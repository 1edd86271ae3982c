#include "engine/sound/SilentAudioEngine.h"

#include "engine/sound/Volume.h"

#include <utility>

namespace eng {

void SilentAudioEngine::record(std::string operation, std::vector<AudioCall::Arg> args) {
    calls_.push_back(AudioCall{std::move(operation), std::move(args)});
}

void SilentAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    record("playBackgroundMusic", {file, loop});
    musicFile_ = file;
    musicLooping_ = loop;
    music_ = Music::Playing;
}

void SilentAudioEngine::stopBackgroundMusic(bool releaseData) {
    record("stopBackgroundMusic", {releaseData});
    music_ = Music::Stopped;
}

void SilentAudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    if (music_ == Music::Playing) {
        music_ = Music::Paused;
    }
}

void SilentAudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    if (music_ == Music::Paused) {
        music_ = Music::Playing;
    }
}

void SilentAudioEngine::setBackgroundMusicVolume(float volume) {
    record("setBackgroundMusicVolume", {volume});
    musicVolume_ = clampUnit(volume);
}

int SilentAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                  float gain) {
    record("playEffect", {file, loop, pitch, pan, gain});
    return nextEffectId_++;
}

void SilentAudioEngine::setEffectsVolume(float volume) {
    record("setEffectsVolume", {volume});
    effectsVolume_ = clampUnit(volume);
}

void SilentAudioEngine::stopAllEffects() {
    record("stopAllEffects");
}

void SilentAudioEngine::preloadEffect(const std::string& file) {
    record("preloadEffect", {file});
}

void SilentAudioEngine::end() {
    record("end");
    music_ = Music::Stopped;
}

} // namespace eng
