/*
 * Stands in for a sound device by moving one music state between stopped, playing and paused,
 * storing clamped volumes and handing out a new id for each effect.
 */
#include "engine/sound/SilentAudioEngine.h"

#include "engine/sound/Volume.h"

namespace eng {

void SilentAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    musicFile_ = file;
    musicLooping_ = loop;
    music_ = Music::Playing;
}

void SilentAudioEngine::stopBackgroundMusic(bool /*releaseData*/) {
    music_ = Music::Stopped;
}

void SilentAudioEngine::pauseBackgroundMusic() {
    // Only a playing track can pause; otherwise a pause and resume after a stop would report the
    // stopped track as playing.
    if (music_ == Music::Playing) {
        music_ = Music::Paused;
    }
}

void SilentAudioEngine::resumeBackgroundMusic() {
    if (music_ == Music::Paused) {
        music_ = Music::Playing;
    }
}

void SilentAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampUnit(volume);
}

int SilentAudioEngine::playEffect(const std::string& /*file*/, bool /*loop*/, float /*pitch*/,
                                  float /*pan*/, float /*gain*/) {
    // The first play returns 0 and the next 1, so neither is mistaken for kNoEffect, which is -1.
    return nextEffectId_++;
}

void SilentAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampUnit(volume);
}

void SilentAudioEngine::stopAllEffects() {}

void SilentAudioEngine::preloadEffect(const std::string& /*file*/) {}

void SilentAudioEngine::end() {
    music_ = Music::Stopped;
}

} // namespace eng
