#pragma once

#include "engine/sound/AudioEngine.h"

#include <string>

namespace eng {

// Plays nothing and keeps only the state a real engine would report (music, volumes), for
// machines without sound and headless runs: nothing is kept per call, however long it runs.
class SilentAudioEngine : public AudioEngine {
public:
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    bool isBackgroundMusicPlaying() const override { return music_ == Music::Playing; }

    // Ids count up from 0; every play "succeeds", the files are not looked at.
    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void stopAllEffects() override;
    void preloadEffect(const std::string& file) override;

    void end() override;

    // The track last started; empty before the first.
    const std::string& musicFile() const { return musicFile_; }
    bool isMusicLooping() const { return musicLooping_; }
    bool isBackgroundMusicPaused() const { return music_ == Music::Paused; }

private:
    enum class Music { Stopped, Playing, Paused };

    std::string musicFile_;
    bool musicLooping_ = false;
    Music music_ = Music::Stopped;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    int nextEffectId_ = 0;
};

} // namespace eng
