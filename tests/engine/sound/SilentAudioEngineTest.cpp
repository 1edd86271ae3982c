/*
 * Checks the two engines that make no sound. The silent one follows music state and volumes but
 * must not grow with use; the recording one lists the commands it receives and also answers volume
 * queries. The growth test compares heap readings around a long run of calls, taken from the
 * address sanitizer or the C library depending on the build. The other tests send commands and
 * compare the resulting state or the recorded list.
 */
#include "engine/sound/SilentAudioEngine.h"

#include "support/RecordingAudioEngine.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the sanitizer through __has_feature. The check is nested because a preprocessor
// without that feature test could not parse the inner line.
#define BROVIK_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC defines this macro instead. Should a compiler offer both signs, defining the same macro
// twice with the same value is allowed.
#define BROVIK_TEST_ASAN 1
#endif

#ifdef BROVIK_TEST_ASAN
// The sanitizer's own count of the bytes in use (its runtime has it; GCC ships no header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// The bytes the heap holds for the program now.
std::size_t heapInUse() {
#ifdef BROVIK_TEST_ASAN
    // The sanitizer replaces malloc with its own allocator, so the C library's figures would not
    // show these allocations.
    return __sanitizer_get_current_allocated_bytes();
#else
    // The fields of mallinfo2 are size_t, so the count does not wrap at 2 GB as the int fields of
    // mallinfo do.
    return mallinfo2().uordblks;
#endif
}

} // namespace

namespace eng {
namespace {

// A game left running for hours plays effects without end: the engine that stands in for a
// missing sound device keeps nothing for them.
TEST(SilentAudioEngineTest, KeepsNothingPerCall) {
    SilentAudioEngine engine;
    // Too long for the small buffer inside common std::string implementations, so a kept copy
    // would have to show up on the heap.
    const std::string effect = "a-sound-effect-with-a-long-name.mp3";
    // Started before the first reading, so that whatever the engine holds for the current track is
    // not counted as growth.
    engine.playBackgroundMusic("bg.mp3", true);
    const std::size_t before = heapInUse();
    // 10000 kept copies of the 35-character name would take at least 350000 bytes, well over the
    // 65536 allowed below.
    for (int i = 0; i < 10000; ++i) {
        (void)engine.playEffect(effect, false, 1.0f, 0.0f, 1.0f);
        engine.setEffectsVolume(0.5f);
        engine.pauseBackgroundMusic();
        engine.resumeBackgroundMusic();
        engine.stopAllEffects();
        engine.preloadEffect(effect);
    }
    // Recording each call would hold megabytes by now.
    EXPECT_LT(heapInUse(), before + 64 * 1024);
}

using namespace std::string_literals;

TEST(RecordingAudioEngineTest, RecordsEveryCommandWithItsArgumentsInOrder) {
    RecordingAudioEngine engine;
    engine.stopBackgroundMusic(false);
    engine.playBackgroundMusic("bg.mp3", true);
    engine.setBackgroundMusicVolume(0.2f);
    engine.setEffectsVolume(0.5f);
    engine.preloadEffect("button.mp3");
    (void)engine.getEffectsVolume(); // queries are not commands
    (void)engine.isBackgroundMusicPlaying();
    const int first = engine.playEffect("button.mp3", false, 1.0f, 0.0f, 1.0f);
    const int second = engine.playEffect("boom.mp3", true, 1.5f, -0.25f, 0.75f);
    engine.pauseBackgroundMusic();
    engine.resumeBackgroundMusic();
    engine.stopAllEffects();
    engine.stopBackgroundMusic(true);
    engine.end();

    // The s suffix makes the names std::string at once, so an argument's type does not hang on how
    // a char pointer converts.
    const std::vector<AudioCall> expected = {
        {"stopBackgroundMusic", {false}},
        {"playBackgroundMusic", {"bg.mp3"s, true}},
        {"setBackgroundMusicVolume", {0.2f}},
        {"setEffectsVolume", {0.5f}},
        {"preloadEffect", {"button.mp3"s}},
        {"playEffect", {"button.mp3"s, false, 1.0f, 0.0f, 1.0f}},
        {"playEffect", {"boom.mp3"s, true, 1.5f, -0.25f, 0.75f}},
        {"pauseBackgroundMusic", {}},
        {"resumeBackgroundMusic", {}},
        {"stopAllEffects", {}},
        {"stopBackgroundMusic", {true}},
        {"end", {}},
    };
    // Comparing whole lists checks order and arguments, and also that the two queries added no
    // entry.
    EXPECT_EQ(engine.calls(), expected);
    EXPECT_NE(first, AudioEngine::kNoEffect);
    EXPECT_NE(second, AudioEngine::kNoEffect);
    // Two plays need different ids, or a caller could not tell one effect from the other.
    EXPECT_NE(first, second);

    engine.clearCalls();
    EXPECT_TRUE(engine.calls().empty());
}

TEST(SilentAudioEngineTest, MusicStateFollowsTheCommands) {
    SilentAudioEngine engine;
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    engine.pauseBackgroundMusic(); // nothing to pause
    engine.resumeBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());

    engine.playBackgroundMusic("bg.mp3", true);
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    EXPECT_EQ(engine.musicFile(), "bg.mp3");
    EXPECT_TRUE(engine.isMusicLooping());

    engine.pauseBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    EXPECT_TRUE(engine.isBackgroundMusicPaused());
    engine.resumeBackgroundMusic();
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());

    engine.stopBackgroundMusic(false);
    engine.resumeBackgroundMusic(); // a stopped track does not come back
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    EXPECT_FALSE(engine.isBackgroundMusicPaused());

    // A new track replaces both the name and the looping flag, and gives end() something to stop.
    engine.playBackgroundMusic("other.mp3", false);
    EXPECT_EQ(engine.musicFile(), "other.mp3");
    EXPECT_FALSE(engine.isMusicLooping());
    engine.end();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
}

TEST(SilentAudioEngineTest, VolumesAreClampedButRecordedAsGiven) {
    struct Case {
        float given;
        float kept;
    };
    // Values outside 0 to 1 move to the nearer limit; NaN, which has none, becomes 0.
    const std::vector<Case> cases = {
        {0.3f, 0.3f}, {0.0f, 0.0f},  {1.0f, 1.0f},
        {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    RecordingAudioEngine engine;
    EXPECT_EQ(engine.getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(engine.getEffectsVolume(), 1.0f);
    for (const Case& c : cases) {
        // Without this the calls of earlier rounds would add up, and neither the count of two nor
        // index 0 would refer to this round.
        engine.clearCalls();
        engine.setBackgroundMusicVolume(c.given);
        engine.setEffectsVolume(c.given);
        EXPECT_EQ(engine.getBackgroundMusicVolume(), c.kept) << c.given;
        EXPECT_EQ(engine.getEffectsVolume(), c.kept) << c.given;
        ASSERT_EQ(engine.calls().size(), 2u);
        // Index 0 is the music volume, since that setter is called first; std::get throws if the
        // argument was not stored as a float.
        const float recorded = std::get<float>(engine.calls()[0].args.at(0));
        // NaN is unequal to itself, so a plain comparison would fail for it; the second half
        // accepts the case where both values are NaN.
        EXPECT_TRUE(recorded == c.given || (recorded != recorded && c.given != c.given));
    }
    // The music volume is kept across tracks.
    engine.setBackgroundMusicVolume(0.2f);
    engine.playBackgroundMusic("bg.mp3", true);
    EXPECT_EQ(engine.getBackgroundMusicVolume(), 0.2f);
}

} // namespace
} // namespace eng
