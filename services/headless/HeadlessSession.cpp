/*
 * Sets up the engine's shared services for a run without a window and puts them back afterwards.
 * The constructor points the file lookup at the given folders, closes the settings store and lets
 * useFrame build the director, view, optional renderer and clock. useFrame can be called again for
 * another frame size, which replaces the director and everything attached to it.
 */
#include "services/headless/HeadlessSession.h"

#include "engine/app/UserSettings.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/render/Renderer.h"
#include "engine/sound/SilentAudioEngine.h"
#include "engine/ui/Widget.h"

namespace {

constexpr int kFinger = 0;

std::unique_ptr<eng::AudioEngine> orSilent(std::unique_ptr<eng::AudioEngine> audio) {
    return audio != nullptr ? std::move(audio) : std::make_unique<eng::SilentAudioEngine>();
}

} // namespace

// Only the audio engine is moved out of the options here; the body still reads the other fields.
HeadlessSession::HeadlessSession(HeadlessOptions options)
    : files_(eng::FileUtils::getInstance()), sound_(orSilent(std::move(options.audio))),
      wantsRenderer_(options.renderer), software_(options.softwareRenderer) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    if (!options.applicationName.empty()) {
        files.setApplicationName(options.applicationName);
    }
    if (!options.resourceRoot.empty()) {
        files.setResourceRoot(options.resourceRoot);
    }
    files.setSearchPaths({"res/images", "res/sound"});
    if (!options.dataDir.empty()) {
        files.setWritablePath(options.dataDir);
    }
    // Opened again, at the data folder, when first used.
    eng::UserSettings::close();
    useFrame(options.width, options.height);
}

HeadlessSession::~HeadlessSession() {
    // The clock was built on the director, so it goes before the director it refers to.
    clock_.reset();
    eng::Director::resetInstance();
    eng::UserSettings::close();
}

bool HeadlessSession::hasRenderer() const {
    return eng::Director::getInstance().getRenderer() != nullptr;
}

void HeadlessSession::useFrame(int width, int height) {
    clock_.reset();
    eng::Director::resetInstance();
    eng::Director& director = eng::Director::getInstance();
    director.setView(std::make_unique<eng::View>(
        eng::Size(static_cast<float>(width), static_cast<float>(height)), "brovik"));
    if (wantsRenderer_) {
        eng::RendererOptions headless;
        headless.headless = true;
        headless.widthPx = width;
        headless.heightPx = height;
        headless.software = software_;
        // A renderer that cannot be made is no error: the director stays without one, and
        // hasRenderer returns false.
        if (auto renderer = eng::Renderer::create(headless)) {
            director.setRenderer(std::move(renderer));
            director.setDrawsEveryFrame(false);
        }
    }
    // Made last, on the new director; clock() may not be called while this is empty.
    clock_.emplace(director);
}

void HeadlessSession::tap(eng::Widget& widget) {
    const eng::Size size = widget.getContentSize();
    const eng::Vec2 centre = widget.convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    eng::EventDispatcher& input = eng::Director::getInstance().getEventDispatcher();
    // Both events go in within one call, with no clock step between them.
    input.injectTouchBegan(kFinger, centre);
    input.injectTouchEnded(kFinger, centre);
}
