#pragma once

#include "engine/base/ScopedOverride.h"

#include <memory>
#include <string>

namespace eng {

// Background music (one track at a time) and sound effects (many at once). File names are
// looked up through FileUtils. Volumes and gains run from 0 to 1 and are clamped to that range.
// A file that is missing or cannot be decoded plays nothing.
class AudioEngine {
public:
    // What playEffect returns when nothing plays.
    static constexpr int kNoEffect = -1;

    virtual ~AudioEngine() = default;

    // Replaces the current track.
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    // With releaseData false the decoded track is kept for a replay of the same file.
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // Kept across tracks.
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;
    // Started, and neither stopped, paused nor run to its end.
    virtual bool isBackgroundMusicPlaying() const = 0;

    // Pan runs from -1 (left) through 0 (centre) to 1 (right). The loudness is gain times the
    // effects volume. Returns an id for the playing effect, or kNoEffect.
    virtual int playEffect(const std::string& file, bool loop, float pitch, float pan,
                           float gain) = 0;
    // Also applies to the effects already playing.
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
    virtual void stopAllEffects() = 0;
    // Decodes the effect now so that its first play starts without delay.
    virtual void preloadEffect(const std::string& file) = 0;

    // Stops everything and releases the device; later calls do nothing audible.
    virtual void end() = 0;

protected:
    AudioEngine() = default;
    AudioEngine(const AudioEngine&) = default;
    AudioEngine& operator=(const AudioEngine&) = default;
};

// The SDL2_mixer engine when an audio device opens, else the silent one, so that a machine
// without sound runs the game silent instead of failing.
std::unique_ptr<AudioEngine> createAudioEngine();

// The process-wide engine. Made by createAudioEngine on first use unless one was installed.
AudioEngine& audio();
// Ends the process-wide engine if there is one; never opens the sound device to close it.
void endAudio();

// Replaced through ScopedOverride<AudioEngine> (tests and tools put in the silent engine);
// nullptr makes one on next use.
template <>
struct ServiceSlot<AudioEngine> {
    using Value = std::unique_ptr<AudioEngine>;
    static Value exchange(Value engine);
};

} // namespace eng
