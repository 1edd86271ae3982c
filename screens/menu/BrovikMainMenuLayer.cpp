#include "screens/menu/BrovikMainMenuLayer.h"

#include "screens/Navigation.h"
#include "screens/common/BackKey.h"
#include "screens/common/Background.h"
#include "screens/common/DesignResolution.h"
#include "screens/common/LeaderboardButton.h"
#include "screens/dialog/CommonSure.h"
#include "screens/overlays/LeaderboardLayer.h"
#include "services/manager/BrovikGameManage.h"
#include "services/manager/SettingsKeys.h"
#include "services/platform/DesktopGame.h"
#include "services/platform/GloablPlatform.h"

#include "engine/app/UserSettings.h"
#include "engine/director/Director.h"
#include "engine/director/OnStage.h"
#include "engine/scene/Scene.h"
#include "engine/sound/AudioEngine.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLookup.h"

namespace {

constexpr float kEffectsOnVolume = 0.8f;
constexpr float kMusicOnVolume = 0.2f;

const char* const kSoundOnPicture = "sound_brovik.png";
const char* const kSoundOffPicture = "no_sound_brovik.png";
const char* const kMusicOnPicture = "music_brovik.png";
const char* const kMusicOffPicture = "no_music_brovik.png";

void raiseBy(eng::Widget* widget, float offsetY) {
    if (widget != nullptr) {
        widget->setPositionY(widget->getPositionY() + offsetY);
    }
}

// The switches' pictures are set alone: pressed and disabled pictures go.
void showPicture(eng::Button& button, const char* picture) {
    (void)button.loadTextures(picture, "", "");
}

// A switch takes effect at once and for the next launch too.
void storeSwitch(const char* key, bool on) {
    eng::SettingsStore& settings = eng::UserSettings::get();
    settings.setIntegerForKey(key, on ? 1 : 0);
    settings.flush();
}

// One of the two sound switches, and what flipping it changes.
struct SoundSwitch {
    bool& on;
    void (eng::AudioEngine::*setVolume)(float);
    float onVolume;
    const char* key;
    const char* onPicture;
    const char* offPicture;
};

// Flips a switch pressed on the menu. The click comes first, so that it is heard only while
// the sound is on; the music keeps playing either way, only its volume changes.
void flip(eng::Widget* sender, const SoundSwitch& which) {
    BrovikGameManage::playSoundEffect("button.mp3");
    auto* button = dynamic_cast<eng::Button*>(sender);
    if (button == nullptr) {
        return;
    }
    which.on = !which.on;
    (eng::audio().*which.setVolume)(which.on ? which.onVolume : 0.0f);
    storeSwitch(which.key, which.on);
    showPicture(*button, which.on ? which.onPicture : which.offPicture);
}

// The mode is the running one from the tap on, then the button sound and the cross-fade.
void startGame(bool bomb) {
    BrovikGameManage::bBombLayer = bomb;
    BrovikGameManage::playSoundEffect("button.mp3");
    if (bomb) {
        navigation::toBombGame();
    } else {
        navigation::toClassicGame();
    }
}

} // namespace

eng::RefPtr<BrovikMainMenuLayer> BrovikMainMenuLayer::create() {
    auto menu = eng::makeRef<BrovikMainMenuLayer>();
    if (!menu->init()) {
        return nullptr;
    }
    return menu;
}

eng::RefPtr<eng::Scene> BrovikMainMenuLayer::createScene() {
    auto scene = eng::Scene::create();
    scene->addChild(create(), 0, kSceneTag);
    return scene;
}

BrovikMainMenuLayer::BrovikMainMenuLayer() = default;

BrovikMainMenuLayer::~BrovikMainMenuLayer() = default;

bool BrovikMainMenuLayer::init() {
    if (!initWithColor(eng::Color4B{0, 0, 0, 0})) {
        return false;
    }
    applyDesignResolution();
    // Laid out in the layout area (the visible size until the window is resized).
    const eng::Size visible = layoutArea();
    // The layer was sized before the resolution was chosen.
    setContentSize(visible);

    addScreenBackground(*this);

    if (auto loaded = eng::LayoutReader::createFromFile("login.ExportJson")) {
        layout = loaded.get();
        addChild(std::move(loaded), kLayoutZ);
        wireWidgets(visible.width);
    }

    setKeyboardEnabled(true);

    if (!BrovikGameManage::hasShowBanner) {
        BrovikGameManage::hasShowBanner = true;
        GloablPlatform::playAd(true);
    }
    return true;
}

void BrovikMainMenuLayer::wireWidgets(float visibleWidth) {
    const float offsetY = BrovikGameManage::offsetY;
    if (eng::Widget* top = eng::seekWidgetByName(layout, "top")) {
        top->setPositionX(visibleWidth * 0.5f);
    }
    eng::Widget* middle = eng::seekWidgetByName(layout, "middle");
    if (middle != nullptr) {
        middle->setPositionX(visibleWidth * 0.5f);
    }
    raiseBy(eng::seekWidgetByName(layout, "Image_4"), offsetY);

    using Handler = void (BrovikMainMenuLayer::*)(eng::Widget*, eng::TouchEventType);
    const auto wire = [this, middle, offsetY](const char* name, Handler handler) {
        auto* button = eng::seekWidgetByName<eng::Button>(middle, name);
        if (button != nullptr) {
            button->addTouchEventListener(
                [this, handler](eng::Widget* sender, eng::TouchEventType type) {
                    (this->*handler)(sender, type);
                });
            raiseBy(button, offsetY);
        }
        return button;
    };

    // Either play button may be left out of the layout.
    wire("btnplay", &BrovikMainMenuLayer::enterBtnPlayGame);
    wire("btnplay_bomb", &BrovikMainMenuLayer::enterBtnPlayBombGame);
    if (eng::Button* sound = wire("btnsound", &BrovikMainMenuLayer::onBtnSound)) {
        showPicture(*sound, BrovikGameManage::SoundOn ? kSoundOnPicture : kSoundOffPicture);
    }
    if (eng::Button* music = wire("btnmusic", &BrovikMainMenuLayer::onBtnMusic)) {
        showPicture(*music, BrovikGameManage::MusicOn ? kMusicOnPicture : kMusicOffPicture);
    }
    wire("btnpaihang", &BrovikMainMenuLayer::onBtnLeaderBoard);
    if (eng::Button* rate = wire("btnrate", &BrovikMainMenuLayer::onBtnRate)) {
        rate->setVisible(false);
    }
}

void BrovikMainMenuLayer::enterBtnPlayGame(eng::Widget*, eng::TouchEventType type) {
    if (type == eng::TouchEventType::Ended) {
        startGame(false);
    }
}

void BrovikMainMenuLayer::enterBtnPlayBombGame(eng::Widget*, eng::TouchEventType type) {
    if (type == eng::TouchEventType::Ended) {
        startGame(true);
    }
}

void BrovikMainMenuLayer::onBtnSound(eng::Widget* sender, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) {
        return;
    }
    flip(sender, {BrovikGameManage::SoundOn, &eng::AudioEngine::setEffectsVolume, kEffectsOnVolume,
                  settings_keys::kSoundEffect, kSoundOnPicture, kSoundOffPicture});
}

void BrovikMainMenuLayer::onBtnMusic(eng::Widget* sender, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) {
        return;
    }
    flip(sender, {BrovikGameManage::MusicOn, &eng::AudioEngine::setBackgroundMusicVolume,
                  kMusicOnVolume, settings_keys::kSoundMusic, kMusicOnPicture, kMusicOffPicture});
}

void BrovikMainMenuLayer::onBtnLeaderBoard(eng::Widget*, eng::TouchEventType type) {
    if (type == eng::TouchEventType::Ended) {
        pressLeaderboardButton();
    }
}

void BrovikMainMenuLayer::onBtnRate(eng::Widget*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) {
        return;
    }
    eng::SettingsStore& settings = eng::UserSettings::get();
    settings.setIntegerForKey(settings_keys::kRate, 1);
    settings.flush();
    BrovikGameManage::playSoundEffect("button.mp3");
    GloablPlatform::jumpToCommentArea();
}

void BrovikMainMenuLayer::onKeyReleased(eng::KeyCode key) {
    if (LeaderboardLayer::isOpenOn(*this)) {
        return;
    }
    constexpr auto ended = eng::TouchEventType::Ended;
    // On the desktop the quit dialog is answered from the keyboard too: Escape is no, Enter
    // is yes.
    if (auto* dialog = eng::firstChildOf<CommonSure>(*this)) {
        if (key == eng::KeyCode::Escape || key == eng::KeyCode::Backspace) {
            dialog->onNo(nullptr, ended);
        } else if (key == eng::KeyCode::Return || key == eng::KeyCode::Space) {
            dialog->onSure(nullptr, ended);
        }
        return;
    }
    if (DesktopGame::enabled()) {
        // 1 and 2 play, L shows the leaderboards.
        if (key == eng::KeyCode::Num1 || key == eng::KeyCode::C) {
            enterBtnPlayGame(nullptr, ended);
            return;
        }
        if (key == eng::KeyCode::Num2 || key == eng::KeyCode::B) {
            enterBtnPlayBombGame(nullptr, ended);
            return;
        }
        if (key == eng::KeyCode::L) {
            onBtnLeaderBoard(nullptr, ended);
            return;
        }
    }
    if (isBackKey(key)) {
        openQuitDialog();
    }
}

void BrovikMainMenuLayer::openQuitDialog() {
    auto dialog = CommonSure::create();
    dialog->InitMenu(CommonSure::kQuitMode);
    if (dialog->getLayout() == nullptr) {
        return; // no panel to answer with: the back key stays as it is
    }
    dialog->RegisterSureCallBack(this, &BrovikMainMenuLayer::onQuitYes);
    dialog->RegisterCancelCallBack(this, &BrovikMainMenuLayer::onQuitNo);
    addChild(std::move(dialog), kQuitDialogZ);
    // A second back press must not open a second dialog; the desktop answers it by key.
    if (!DesktopGame::enabled()) {
        setKeyboardEnabled(false);
    }
}

void BrovikMainMenuLayer::onQuitYes(eng::Widget*, eng::TouchEventType) {
    eng::Director::getInstance().end();
}

void BrovikMainMenuLayer::onQuitNo(eng::Widget*, eng::TouchEventType) {
    setKeyboardEnabled(true);
}
