/*
 * Checks which engine the factory picks and how the process-wide engine is swapped for a while.
 * SDL takes its audio driver from the environment, so the factory tests set it before they ask for
 * an engine. They skip when audio is already up, because that state belongs to the whole process.
 */
#include "engine/sound/AudioEngine.h"

#include "support/RecordingAudioEngine.h"

#include "engine/platform/TestSupport.h"
#include "engine/sound/MixerAudioEngine.h"
#include "engine/sound/SilentAudioEngine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

namespace eng {
namespace {

using test::ScopedEnv;
using test::TempDir;

TEST(AudioEngineTest, RunsSilentWhenNoDeviceOpens) {
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        GTEST_SKIP() << "audio already set up in this process (ctest runs each test alone)";
    }
    // No driver has this name, so opening fails even on a machine with a sound card.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    std::unique_ptr<AudioEngine> engine = createAudioEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_NE(dynamic_cast<SilentAudioEngine*>(engine.get()), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u); // the failed attempt left nothing behind
}

TEST(AudioEngineTest, UsesTheMixerWhenADeviceOpens) {
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        GTEST_SKIP() << "audio already set up in this process (ctest runs each test alone)";
    }
    // Declared first and so destroyed last, after the engine whose output file lies in it.
    TempDir tmp;
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", (tmp.path() / "out.raw").string());
    std::unique_ptr<AudioEngine> engine = createAudioEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_NE(dynamic_cast<MixerAudioEngine*>(engine.get()), nullptr);
    engine->end();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(AudioEngineTest, TheProcessWideEngineCanBeReplacedAndRestored) {
    AudioEngine* before = &audio();
    {
        auto silent = std::make_unique<RecordingAudioEngine>();
        // The override takes ownership below, so this plain pointer is valid only while the
        // override lives.
        RecordingAudioEngine* installed = silent.get();
        const ScopedOverride<AudioEngine> replaced(std::move(silent));
        EXPECT_EQ(&audio(), installed);

        audio().playEffect("button.mp3", false, 1.0f, 0.0f, 1.0f);
        EXPECT_EQ(installed->calls().size(), 1u);
    }
    EXPECT_EQ(&audio(), before);
}

} // namespace
} // namespace eng
