#include "app/AppDelegate.h"

#include "app/StartupCheck.h"
#include "rules/PendingTileManager.h"
#include "screens/Navigation.h"
#include "screens/common/DesignResolution.h"
#include "services/manager/BrovikGameManage.h"
#include "services/manager/GameEnvironment.h"
#include "services/manager/ProcessState.h"
#include "services/manager/SaveNotice.h"

#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/sound/AudioEngine.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

constexpr float kDesignHeight = 1280.0f;
constexpr float kEffectsVolume = 0.5f;

} // namespace

AppDelegate::AppDelegate() {
    eng::FileUtils::getInstance().setApplicationName(kName);
}

AppDelegate::~AppDelegate() {
    eng::endAudio();
}

eng::ContextAttributes AppDelegate::contextAttributes() const {
    eng::ContextAttributes attributes;
    attributes.redBits = 8;
    attributes.greenBits = 8;
    attributes.blueBits = 8;
    attributes.alphaBits = 8;
    attributes.depthBits = 24;
    attributes.stencilBits = 8;
    attributes.multisamplingCount = 0;
    return attributes;
}

bool AppDelegate::applicationDidFinishLaunching() {
    // A launch starts from a new process's state, also where a tool or test launched before.
    ProcessState::reset();
    std::srand(launchSeed_ ? *launchSeed_ : static_cast<unsigned>(std::time(nullptr)));

    eng::Director& director = eng::Director::getInstance();
    if (director.getView() == nullptr) {
        director.setView(std::make_unique<eng::View>(eng::Size(320.0f, 480.0f), kName));
    }
    const float visibleHeight = applyDesignResolution();
    const eng::View& view = *director.getView();
    BrovikGameManage::offsetY = view.getResolutionPolicy() == eng::ResolutionPolicy::FitWidth
                                    ? (visibleHeight - kDesignHeight) * 0.5f
                                    : 0.0f;
    director.setAnimationInterval(1.0 / 60.0);
    setResourceSearchPath();

    BrovikGameManage::loadData();
    // The catalogue lives until the next launch, in the process state.
    auto& catalogue = ProcessState::get().catalogue;
    catalogue = std::make_unique<PendingTileManager>();
    gEnv->tileManager = catalogue.get();
    catalogue->build();
    BrovikGameManage::getInstance();

    // Whatever screen runs, the player sees when progress cannot be saved.
    director.setNotificationNode(SaveNotice::create());
    toMainMenuLayer();
    return true;
}

void AppDelegate::setResourceSearchPath() {
    eng::FileUtils::getInstance().setSearchPaths({"res/images", "res/sound"});
}

void AppDelegate::toMainMenuLayer() {
    auto& animations = eng::ArmatureDataManager::getInstance();
    // A missing animation file only leaves its effect out; the game goes on.
    (void)animations.addArmatureFileInfo("brovikxiaochu.ExportJson");
    (void)animations.addArmatureFileInfo("bombtexiao.ExportJson");
    const bool sheet =
        eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("elements.plist");
    // Without its sheet or its layouts the game would show an empty menu: say what is wrong.
    if (const auto problems = unplayableAssets(sheet); !problems.empty()) {
        for (const std::string& problem : problems) {
            std::fprintf(stderr, "brovik: cannot start: %s\n", problem.c_str());
        }
        eng::Director::getInstance().runWithScene(startupErrorScene(problems));
        return;
    }
    BrovikGameManage::playMusic("bg.mp3", true);
    eng::audio().setEffectsVolume(kEffectsVolume);
    eng::Director::getInstance().runWithScene(navigation::mainMenuScene());
}

void AppDelegate::applicationDidResizeView() {
    // The same rule as at launch for the new shape; offsetY stays as the launch set it, since
    // the view keeps the visible area's centre and the layout stays where it is.
    applyDesignResolution();
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance().stopAnimation();
    eng::audio().pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance().startAnimation();
    if (BrovikGameManage::MusicOn) {
        eng::audio().resumeBackgroundMusic();
    }
}
