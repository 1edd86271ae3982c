#pragma once

#include "engine/sound/AudioEngine.h"

#include <string>
#include <variant>
#include <vector>

namespace eng {

// One command given to the silent engine, with its arguments as the caller passed them.
struct AudioCall {
    using Arg = std::variant<std::string, bool, float>;

    std::string operation;
    std::vector<Arg> args;

    friend bool operator==(const AudioCall&, const AudioCall&) = default;
};

// Plays nothing. Records every command (queries are answered from the state and not recorded)
// and keeps the state a real engine would report, for tests and machines without sound.
class SilentAudioEngine final : public AudioEngine {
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

    const std::vector<AudioCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    // The track last started; empty before the first.
    const std::string& musicFile() const { return musicFile_; }
    bool isMusicLooping() const { return musicLooping_; }
    bool isBackgroundMusicPaused() const { return music_ == Music::Paused; }

private:
    enum class Music { Stopped, Playing, Paused };

    void record(std::string operation, std::vector<AudioCall::Arg> args = {});

    std::vector<AudioCall> calls_;
    std::string musicFile_;
    bool musicLooping_ = false;
    Music music_ = Music::Stopped;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    int nextEffectId_ = 0;
};

} // namespace eng
