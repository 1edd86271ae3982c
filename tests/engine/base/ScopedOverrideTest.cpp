/*
 * Installs temporary replacements for shared services and checks that leaving a scope brings back
 * what was there before. It covers three kinds of service: an engine held by pointer, file paths
 * held as a value, and a handler function for links. Overrides work as a stack, so they have to
 * end in the reverse order of their creation, which nested scopes guarantee.
 */
#include "engine/base/ScopedOverride.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/OpenUrl.h"
#include "engine/sound/AudioEngine.h"
#include "engine/sound/SilentAudioEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace eng {
namespace {

TEST(ScopedOverride, NestedOverridesPutBackTheServiceBeforeThem) {
    AudioEngine* before = &audio();
    {
        auto outerEngine = std::make_unique<SilentAudioEngine>();
        // The raw address is taken before the move, as the unique_ptr is null afterwards.
        AudioEngine* outerInstalled = outerEngine.get();
        const ScopedOverride<AudioEngine> outer(std::move(outerEngine));
        {
            auto innerEngine = std::make_unique<SilentAudioEngine>();
            AudioEngine* innerInstalled = innerEngine.get();
            const ScopedOverride<AudioEngine> inner(std::move(innerEngine));
            EXPECT_EQ(&audio(), innerInstalled);
        }
        EXPECT_EQ(&audio(), outerInstalled);
    }
    EXPECT_EQ(&audio(), before);
}

// The paths are a value: an override taken from the shared instance lets a test change it
// freely and leaves it as it found it.
TEST(ScopedOverride, ChangedPathsComeBack) {
    FileUtils& files = FileUtils::getInstance();
    const std::vector<std::string> pathsBefore = files.getSearchPaths();
    const std::string rootBefore = files.getResourceRoot();
    const std::string nameBefore = files.getApplicationName();
    {
        const ScopedOverride<FileUtils> outer(files);
        files.setResourceRoot("/tmp");
        files.setSearchPaths({"outer"});
        // Reads back the outer paths as stored, to compare them with what the inner scope leaves
        // behind.
        const std::vector<std::string> outerPaths = files.getSearchPaths();
        {
            const ScopedOverride<FileUtils> inner(files);
            files.setResourceRoot("/");
            files.setSearchPaths({"inner"});
            files.setApplicationName("inner-game");
        }
        EXPECT_EQ(files.getSearchPaths(), outerPaths);
        // Only the inner scope changed the name, so it is back to the original while the outer
        // override is still active.
        EXPECT_EQ(files.getApplicationName(), nameBefore);
    }
    EXPECT_EQ(files.getSearchPaths(), pathsBefore);
    EXPECT_EQ(files.getResourceRoot(), rootBefore);
}

TEST(ScopedOverride, LinksGoToTheInnermostHandlerThenBackOut) {
    std::vector<std::string> outerLinks;
    std::vector<std::string> innerLinks;
    // The vectors are declared before the overrides and so are destroyed after them, which keeps
    // the captured references valid for as long as a handler is installed.
    const ScopedOverride<OpenUrlHandler> outer([&](const std::string& url) {
        outerLinks.push_back(url);
        return true;
    });
    {
        const ScopedOverride<OpenUrlHandler> inner([&](const std::string& url) {
            innerLinks.push_back(url);
            return true;
        });
        EXPECT_TRUE(openUrl("https://example.com/inner"));
    }
    EXPECT_TRUE(openUrl("https://example.com/outer"));
    // Each list holds exactly one link: the inner handler replaces the outer one and does not pass
    // links on to it.
    EXPECT_EQ(innerLinks, std::vector<std::string>{"https://example.com/inner"});
    EXPECT_EQ(outerLinks, std::vector<std::string>{"https://example.com/outer"});
}

} // namespace
} // namespace eng
