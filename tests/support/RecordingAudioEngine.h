/*
 * Logs each overridden sound command with its arguments, then hands it to the silent base engine,
 * so that the state behind queries stays as it would be without recording. The overrides share one
 * list through record, and a test reads it with calls or empties it with clearCalls between steps.
 */
#pragma once

#include "engine/sound/SilentAudioEngine.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

// One command given to the sound engine, with its arguments as the caller passed them.
struct AudioCall {
    using Arg = std::variant<std::string, bool, float>;

    std::string operation;
    std::vector<Arg> args;

    // Compares the name and all arguments in order. Variants are equal only if they hold the same
    // type, so a float 1 does not match a bool true.
    friend bool operator==(const AudioCall&, const AudioCall&) = default;
};

// The silent engine that also records every command in order (queries are answered from the
// state and not recorded), for tests that check what the game asked to hear.
class RecordingAudioEngine final : public eng::SilentAudioEngine {
public:
    void playBackgroundMusic(const std::string& file, bool loop) override {
        record("playBackgroundMusic", {file, loop});
        SilentAudioEngine::playBackgroundMusic(file, loop);
    }
    void stopBackgroundMusic(bool releaseData) override {
        record("stopBackgroundMusic", {releaseData});
        SilentAudioEngine::stopBackgroundMusic(releaseData);
    }
    void pauseBackgroundMusic() override {
        record("pauseBackgroundMusic");
        SilentAudioEngine::pauseBackgroundMusic();
    }
    void resumeBackgroundMusic() override {
        record("resumeBackgroundMusic");
        SilentAudioEngine::resumeBackgroundMusic();
    }
    void setBackgroundMusicVolume(float volume) override {
        record("setBackgroundMusicVolume", {volume});
        SilentAudioEngine::setBackgroundMusicVolume(volume);
    }
    // Logs five arguments in parameter order, so an expected call must spell out pitch, pan and
    // gain too. The returned id is the base engine's.
    int playEffect(const std::string& file, bool loop, float pitch, float pan,
                   float gain) override {
        record("playEffect", {file, loop, pitch, pan, gain});
        return SilentAudioEngine::playEffect(file, loop, pitch, pan, gain);
    }
    void setEffectsVolume(float volume) override {
        record("setEffectsVolume", {volume});
        SilentAudioEngine::setEffectsVolume(volume);
    }
    void stopAllEffects() override {
        record("stopAllEffects");
        SilentAudioEngine::stopAllEffects();
    }
    void preloadEffect(const std::string& file) override {
        record("preloadEffect", {file});
        SilentAudioEngine::preloadEffect(file);
    }
    void end() override {
        record("end");
        SilentAudioEngine::end();
    }

    // Refers to the live list: later commands appear in it, and clearCalls empties it.
    const std::vector<AudioCall>& calls() const { return calls_; }
    // Drops only the log; the base engine's state, such as volumes set earlier, stays.
    void clearCalls() { calls_.clear(); }

private:
    void record(std::string operation, std::vector<AudioCall::Arg> args = {}) {
        calls_.push_back(AudioCall{std::move(operation), std::move(args)});
    }

    std::vector<AudioCall> calls_;
};
