#pragma once

#include "engine/sound/AudioEngine.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

// Music and effects through SDL2_mixer on the default audio device. Effects are decoded once
// and kept by full path; effect ids are mixer channels.
class MixerAudioEngine final : public AudioEngine {
public:
    // The sample format the device was opened with.
    struct OutputFormat {
        int frequency = 0;
        std::uint16_t sdlFormat = 0; // an SDL AUDIO_* value
        int channels = 0;
    };

    // Opens the device; nullptr when there is none to open. SDL2_mixer has one device per
    // process, so keep one engine open at a time.
    static std::unique_ptr<MixerAudioEngine> open();

    ~MixerAudioEngine() override;
    MixerAudioEngine(const MixerAudioEngine&) = delete;
    MixerAudioEngine& operator=(const MixerAudioEngine&) = delete;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    bool isBackgroundMusicPlaying() const override;

    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void stopAllEffects() override;
    void preloadEffect(const std::string& file) override;

    void end() override;

    OutputFormat outputFormat() const { return format_; }
    // Names of the decoders SDL2_mixer offers (e.g. "WAVE", "MP3"), for diagnostics.
    std::vector<std::string> musicDecoders() const;
    std::vector<std::string> effectDecoders() const;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicDeleter {
        void operator()(Mix_Music* music) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;

    explicit MixerAudioEngine(OutputFormat format);

    // The decoded effect, or nullptr if the file is missing or damaged. A damaged file is
    // remembered as such, so it is not decoded again on every play.
    Mix_Chunk* chunkFor(const std::string& file);
    int freeChannel();
    void applyChannelVolume(int channel);

    bool open_ = true;
    OutputFormat format_;
    MusicPtr music_;
    std::string musicPath_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::map<std::string, ChunkPtr> chunks_; // by full path
    std::vector<float> channelGain_;         // per channel, of the effect last started there
};

} // namespace eng
