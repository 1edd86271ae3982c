#include "engine/sound/MixerAudioEngine.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/sound/SoundLibraryMessages.h"
#include "engine/sound/Volume.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace eng {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// About 23 ms at 44.1 kHz: short enough that a button click sounds with the touch.
constexpr int kBufferFrames = 1024;
constexpr int kInitialMixChannels = 16;
// Beyond this many simultaneous effects the oldest one gives way.
constexpr int kMaxMixChannels = 64;

int mixVolume(float fraction) {
    return static_cast<int>(std::lround(clampUnit(fraction) * MIX_MAX_VOLUME));
}

} // namespace

void MixerAudioEngine::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

void MixerAudioEngine::MusicDeleter::operator()(Mix_Music* music) const {
    Mix_FreeMusic(music);
}

std::unique_ptr<MixerAudioEngine> MixerAudioEngine::open() {
    routeSoundLibraryMessages();
    // No sound card is a normal machine: the game then plays silent, and says so only when
    // asked to say more.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::info("sound: no audio (%s); playing silent", SDL_GetError());
        return nullptr;
    }
    // Loads the compressed-format decoders up front; WAV needs none. Whatever is missing
    // shows as a file that does not decode.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
        log::info("sound: no audio device (%s); playing silent", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    OutputFormat format;
    Mix_QuerySpec(&format.frequency, &format.sdlFormat, &format.channels);
    Mix_AllocateChannels(kInitialMixChannels);
    return std::unique_ptr<MixerAudioEngine>(new MixerAudioEngine(format));
}

MixerAudioEngine::MixerAudioEngine(OutputFormat format)
    : format_(format), channelGain_(kInitialMixChannels, 1.0f) {}

MixerAudioEngine::~MixerAudioEngine() {
    end();
}

void MixerAudioEngine::end() {
    if (!open_) {
        return;
    }
    open_ = false;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    chunks_.clear();
    music_.reset();
    musicPath_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (!open_) {
        return;
    }
    Mix_HaltMusic();
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "music not found: %s", file.c_str());
        return;
    }
    if (!music_ || path != musicPath_) {
        music_.reset(Mix_LoadMUS(path.c_str()));
        musicPath_ = music_ ? path : std::string();
        if (!music_) {
            SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "music not decoded: %s: %s", path.c_str(),
                        Mix_GetError());
            return;
        }
    }
    Mix_VolumeMusic(mixVolume(musicVolume_));
    if (Mix_PlayMusic(music_.get(), loop ? -1 : 1) != 0) {
        SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "music not played: %s", Mix_GetError());
    }
}

void MixerAudioEngine::stopBackgroundMusic(bool releaseData) {
    if (!open_) {
        return;
    }
    Mix_HaltMusic();
    if (releaseData) {
        music_.reset();
        musicPath_.clear();
    }
}

void MixerAudioEngine::pauseBackgroundMusic() {
    if (open_) {
        Mix_PauseMusic();
    }
}

void MixerAudioEngine::resumeBackgroundMusic() {
    if (open_) {
        Mix_ResumeMusic();
    }
}

void MixerAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampUnit(volume);
    if (open_) {
        Mix_VolumeMusic(mixVolume(musicVolume_));
    }
}

bool MixerAudioEngine::isBackgroundMusicPlaying() const {
    return open_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

Mix_Chunk* MixerAudioEngine::chunkFor(const std::string& file) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "effect not found: %s", file.c_str());
        return nullptr;
    }
    auto found = chunks_.find(path);
    if (found == chunks_.end()) {
        ChunkPtr chunk(Mix_LoadWAV(path.c_str()));
        if (!chunk) {
            SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "effect not decoded: %s: %s", path.c_str(),
                        Mix_GetError());
        }
        found = chunks_.emplace(path, std::move(chunk)).first;
    }
    return found->second.get();
}

int MixerAudioEngine::freeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel >= 0) {
        return channel;
    }
    const int count = Mix_AllocateChannels(-1);
    if (count < kMaxMixChannels) {
        Mix_AllocateChannels(count * 2 < kMaxMixChannels ? count * 2 : kMaxMixChannels);
        channelGain_.resize(static_cast<std::size_t>(Mix_AllocateChannels(-1)), 1.0f);
        return count; // the first of the new ones
    }
    channel = Mix_GroupOldest(-1);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
    }
    return channel;
}

void MixerAudioEngine::applyChannelVolume(int channel) {
    Mix_Volume(channel,
               mixVolume(channelGain_[static_cast<std::size_t>(channel)] * effectsVolume_));
}

int MixerAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                 float gain) {
    // SDL2_mixer has no resampling per channel, so a pitch other than 1 plays at the original
    // pitch; the game only ever asks for 1.
    (void)pitch;
    if (!open_) {
        return kNoEffect;
    }
    Mix_Chunk* chunk = chunkFor(file);
    if (chunk == nullptr) {
        return kNoEffect;
    }
    const int channel = freeChannel();
    if (channel < 0) {
        return kNoEffect;
    }
    // Volume and panning go on the idle channel before it starts, so not even the first
    // mixed buffer plays at the previous effect's settings.
    channelGain_[static_cast<std::size_t>(channel)] = clampUnit(gain);
    applyChannelVolume(channel);
    const float p = std::isnan(pan) ? 0.0f : (pan < -1.0f ? -1.0f : (pan > 1.0f ? 1.0f : pan));
    // Full volume on the side panned to and at the centre, fading out on the other side;
    // (255, 255) also removes the panning stage from the channel.
    const auto left = static_cast<Uint8>(std::lround(p > 0.0f ? 255.0f * (1.0f - p) : 255.0f));
    const auto right = static_cast<Uint8>(std::lround(p < 0.0f ? 255.0f * (1.0f + p) : 255.0f));
    Mix_SetPanning(channel, left, right);
    return Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0 ? kNoEffect : channel;
}

void MixerAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampUnit(volume);
    if (!open_) {
        return;
    }
    for (std::size_t channel = 0; channel < channelGain_.size(); ++channel) {
        applyChannelVolume(static_cast<int>(channel));
    }
}

void MixerAudioEngine::stopAllEffects() {
    if (open_) {
        Mix_HaltChannel(-1);
    }
}

void MixerAudioEngine::preloadEffect(const std::string& file) {
    if (open_) {
        (void)chunkFor(file);
    }
}

std::vector<std::string> MixerAudioEngine::musicDecoders() const {
    std::vector<std::string> names;
    for (int i = 0; i < Mix_GetNumMusicDecoders(); ++i) {
        names.emplace_back(Mix_GetMusicDecoder(i));
    }
    return names;
}

std::vector<std::string> MixerAudioEngine::effectDecoders() const {
    std::vector<std::string> names;
    for (int i = 0; i < Mix_GetNumChunkDecoders(); ++i) {
        names.emplace_back(Mix_GetChunkDecoder(i));
    }
    return names;
}

} // namespace eng
