#include "engine/sound/MixerAudioEngine.h"

#include "engine/platform/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace eng {
namespace {

using test::ScopedEnv;
using test::TempDir;

constexpr int kRate = 44100;
constexpr double kAmplitude = 0.8;
constexpr int kFullPeak = static_cast<int>(kAmplitude * 32767);
// Samples quieter than this count as silence (the sine's first sample is about 1600).
constexpr int kSilence = 200;

void putLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

// A 16-bit mono WAV of a 440 Hz sine at kAmplitude.
std::string sineWav(int frames) {
    std::string data;
    for (int i = 0; i < frames; ++i) {
        const double s = kAmplitude * std::sin(2.0 * std::numbers::pi * 440.0 * i / kRate);
        putLe(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767))),
              2);
    }
    std::string wav = "RIFF";
    putLe(wav, static_cast<std::uint32_t>(36 + data.size()), 4);
    wav += "WAVEfmt ";
    putLe(wav, 16, 4);        // format chunk size
    putLe(wav, 1, 2);         // PCM
    putLe(wav, 1, 2);         // mono
    putLe(wav, kRate, 4);     // frames per second
    putLe(wav, kRate * 2, 4); // bytes per second
    putLe(wav, 2, 2);         // bytes per frame
    putLe(wav, 16, 2);        // bits per sample
    wav += "data";
    putLe(wav, static_cast<std::uint32_t>(data.size()), 4);
    return wav + data;
}

// What reached the disk driver's file, per output channel.
struct Output {
    std::vector<int> left;
    std::vector<int> right;

    static int peak(const std::vector<int>& samples) {
        int best = 0;
        for (int s : samples) {
            best = std::max(best, std::abs(s));
        }
        return best;
    }
    // Frames from the first to the last audible one; 0 when all is silent.
    int audibleSpan() const {
        int first = -1;
        int last = -1;
        for (std::size_t i = 0; i < left.size(); ++i) {
            if (std::abs(left[i]) > kSilence || std::abs(right[i]) > kSilence) {
                first = first < 0 ? static_cast<int>(i) : first;
                last = static_cast<int>(i);
            }
        }
        return first < 0 ? 0 : last - first + 1;
    }
};

// The mixer on SDL's disk driver, which writes everything it mixes to a file as fast as a
// sound card would play it.
class MixerAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
            GTEST_SKIP() << "audio already set up in this process; the disk driver needs a "
                            "fresh start (ctest runs each test alone)";
        }
        engine_ = MixerAudioEngine::open();
        ASSERT_NE(engine_, nullptr) << SDL_GetError();
        ASSERT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
        const MixerAudioEngine::OutputFormat format = engine_->outputFormat();
        ASSERT_EQ(format.sdlFormat, AUDIO_S16SYS);
        ASSERT_EQ(format.channels, 2);
        ASSERT_EQ(format.frequency, kRate);
    }

    std::uintmax_t outputBytes() const {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(outFile_, ec);
        return ec ? 0 : size;
    }

    // Real time has to pass here: the mixer runs on its own thread at the device's pace. The
    // wait is bounded so that a stuck device fails the test instead of hanging it.
    void waitForFrames(int frames) const {
        const std::uintmax_t target = outputBytes() + static_cast<std::uintmax_t>(frames) * 4;
        for (int i = 0; i < 1000 && outputBytes() < target; ++i) {
            SDL_Delay(10);
        }
        ASSERT_GE(outputBytes(), target) << "the audio device stopped writing";
    }

    // Closes the device (flushing the file) and reads what was written.
    Output finish() {
        engine_.reset();
        std::ifstream in(outFile_, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        Output out;
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
            std::int16_t l = 0;
            std::int16_t r = 0;
            std::memcpy(&l, &bytes[i], 2);
            std::memcpy(&r, &bytes[i + 2], 2);
            out.left.push_back(l);
            out.right.push_back(r);
        }
        return out;
    }

    TempDir tmp_;
    std::string outFile_ = (tmp_.path() / "out.raw").string();
    ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv file_{"SDL_DISKAUDIOFILE", outFile_};
    std::unique_ptr<MixerAudioEngine> engine_;
};

TEST_F(MixerAudioEngineTest, APlayedEffectReachesTheOutputOnceAtFullLevel) {
    const int frames = kRate / 5;
    const std::string wav = tmp_.write("beep.wav", sineWav(frames));
    waitForFrames(kRate / 20); // some silence first
    EXPECT_NE(engine_->playEffect(wav, false, 1.0f, 0.0f, 1.0f), AudioEngine::kNoEffect);
    waitForFrames(frames + kRate / 2);
    const Output out = finish();

    EXPECT_NEAR(Output::peak(out.left), kFullPeak, kFullPeak / 50);
    EXPECT_NEAR(Output::peak(out.right), kFullPeak, kFullPeak / 50);
    // Played once: as long as the file, give or take the quiet ends of the sine.
    EXPECT_NEAR(out.audibleSpan(), frames, 10);
}

TEST_F(MixerAudioEngineTest, GainEffectsVolumeAndPanShapeTheOutput) {
    const int frames = kRate / 5;
    const std::string wav = tmp_.write("beep.wav", sineWav(frames));
    engine_->setEffectsVolume(0.5f);
    EXPECT_NE(engine_->playEffect(wav, false, 1.0f, 1.0f, 0.5f), AudioEngine::kNoEffect);
    waitForFrames(frames + kRate / 2);
    const Output out = finish();

    EXPECT_LE(Output::peak(out.left), kSilence); // hard right
    EXPECT_NEAR(Output::peak(out.right), kFullPeak / 4, kFullPeak / 50);
}

TEST_F(MixerAudioEngineTest, MissingAndDamagedFilesPlayNothing) {
    const std::string damaged =
        tmp_.write("damaged.wav", std::string("RIFF\x10\0\0\0WAVEnot really", 22));
    const std::string noise = tmp_.write("noise.mp3", std::string(4096, '\x5a'));
    EXPECT_EQ(engine_->playEffect("", false, 1.0f, 0.0f, 1.0f), AudioEngine::kNoEffect);
    EXPECT_EQ(engine_->playEffect(tmp_.path().string() + "/missing.wav", false, 1.0f, 0.0f, 1.0f),
              AudioEngine::kNoEffect);
    engine_->preloadEffect(damaged);
    for (int i = 0; i < 2; ++i) { // the second try finds the damaged file remembered
        EXPECT_EQ(engine_->playEffect(damaged, false, 1.0f, 0.0f, 1.0f), AudioEngine::kNoEffect);
    }
    engine_->playBackgroundMusic(tmp_.path().string() + "/missing.mp3", true);
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());
    engine_->playBackgroundMusic(damaged, true);
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());
    engine_->playBackgroundMusic(noise, true);
    engine_->playEffect(noise, false, 1.0f, 0.0f, 1.0f);
    waitForFrames(kRate / 5);
    const Output out = finish();
    EXPECT_EQ(out.audibleSpan(), 0);
}

TEST_F(MixerAudioEngineTest, MusicLoopsPausesResumesAndStops) {
    const int frames = kRate / 10;
    const std::string wav = tmp_.write("loop.wav", sineWav(frames));
    engine_->setBackgroundMusicVolume(1.5f);
    EXPECT_EQ(engine_->getBackgroundMusicVolume(), 1.0f);

    engine_->playBackgroundMusic(wav, true);
    EXPECT_TRUE(engine_->isBackgroundMusicPlaying());
    waitForFrames(frames * 4); // four times the track's length
    engine_->pauseBackgroundMusic();
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());
    engine_->resumeBackgroundMusic();
    EXPECT_TRUE(engine_->isBackgroundMusicPlaying());
    engine_->stopBackgroundMusic(false);
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());
    engine_->resumeBackgroundMusic();
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());

    // Played again from the kept data, once this time: it ends by itself.
    engine_->playBackgroundMusic(wav, false);
    EXPECT_TRUE(engine_->isBackgroundMusicPlaying());
    for (int i = 0; i < 500 && engine_->isBackgroundMusicPlaying(); ++i) {
        SDL_Delay(10);
    }
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());
    const Output out = finish();
    EXPECT_GT(out.audibleSpan(), frames * 3); // the loop went round without stopping
    EXPECT_NEAR(Output::peak(out.left), kFullPeak, kFullPeak / 50);
}

TEST_F(MixerAudioEngineTest, DecodesMp3AsMusicAndAsEffects) {
    const std::vector<std::string> music = engine_->musicDecoders();
    const std::vector<std::string> effects = engine_->effectDecoders();
    const auto has = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    EXPECT_TRUE(has(music, "MP3") || has(music, "MPG123")) << ::testing::PrintToString(music);
    EXPECT_TRUE(has(effects, "MP3")) << ::testing::PrintToString(effects);
    EXPECT_TRUE(has(effects, "WAVE")) << ::testing::PrintToString(effects);
}

TEST_F(MixerAudioEngineTest, AfterEndNothingPlaysAndNothingBreaks) {
    const std::string wav = tmp_.write("beep.wav", sineWav(kRate / 10));
    engine_->end();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(engine_->playEffect(wav, false, 1.0f, 0.0f, 1.0f), AudioEngine::kNoEffect);
    engine_->playBackgroundMusic(wav, true);
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());
    engine_->setEffectsVolume(0.5f);
    EXPECT_EQ(engine_->getEffectsVolume(), 0.5f);
    engine_->stopAllEffects();
    engine_->end();
}

} // namespace
} // namespace eng
