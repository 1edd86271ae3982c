/*
 * Drives the main menu with taps, key presses and frames, and checks what follows on the stage, in
 * the recorded audio calls and in the stored settings. Each test launches a menu and keeps it in
 * `menu`, which menuButton() reads, so the launch has to come before any button lookup. The
 * switches and the game mode are statics of BrovikGameManage and outlive a menu, so a test that
 * needs a start value sets it before the launch.
 */
#include "screens/menu/BrovikMainMenuLayer.h"

#include "screens/MenuFlowFixture.h"
#include "screens/dialog/CommonSure.h"
#include "services/manager/SettingsKeys.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"

#include <memory>

namespace {

// Pictures are compared as shared pointers, so a match means that the button holds the very frame
// kept in the cache, not an equal copy.
std::shared_ptr<eng::SpriteFrame> frame(const char* name) {
    return eng::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
}

} // namespace

class MainMenu : public MenuFlowFixture {
protected:
    // Looks the button up in the layout of the current `menu` on each call, so after a relaunch it
    // finds the new menu's button.
    eng::Button* menuButton(const char* name) { return button(menu->getLayout(), name); }

    // A plain pointer that keeps nothing alive; it must be set again after every launch and not
    // followed once its menu has left the stage.
    BrovikMainMenuLayer* menu = nullptr;
};

TEST_F(MainMenu, LaunchShowsTheMenuAsTheSceneTaggedChild) {
    menu = launchMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLocalZOrder(), 0);
    EXPECT_EQ(director().getRunningScene()->getChildrenCount(), 1u);
    ASSERT_NE(menu->getLayout(), nullptr);
    EXPECT_EQ(menu->getLayout()->getLocalZOrder(), BrovikMainMenuLayer::kLayoutZ);
    EXPECT_EQ(menu->getFillColor().a, 0) << "the menu layer stays transparent";
    // Hidden but still found by name, so the rate test further down calls the handler directly
    // instead of tapping.
    EXPECT_FALSE(menuButton("btnrate")->isVisible());
    EXPECT_TRUE(menu->isKeyboardEnabled());
}

TEST_F(MainMenu, PlayButtonsOpenTheirScreenAfterTheCrossFade) {
    struct Case {
        const char* button;
        bool bomb;
    };
    for (const Case c : {Case{"btnplay", false}, Case{"btnplay_bomb", true}}) {
        SCOPED_TRACE(c.button);
        audio().clearCalls();
        // The mode starts at the opposite value, so the check after the tap passes only if the
        // handler wrote it: for "btnplay" it goes from true to false.
        BrovikGameManage::bBombLayer = !c.bomb;
        menu = launchMenu();
        tap(menuButton(c.button));
        EXPECT_EQ(BrovikGameManage::bBombLayer, c.bomb);
        // The click, then the new screen dealing its pieces.
        EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"button.mp3", "tilewind.mp3"}));
        EXPECT_NE(menuOnStage(), nullptr) << "the menu stays until the next frame";

        // The tap only queues the new scene; the cross-fade begins with the next frame, so the
        // transition can't be seen before it.
        frames(1);
        EXPECT_TRUE(director().isInTransition());
        fadeThrough();
        EXPECT_EQ(menuOnStage(), nullptr);
        // The two checks together allow exactly one of the game screens, so opening both or the
        // wrong one fails.
        EXPECT_EQ(onStage<BrovikBombGameLayer>() != nullptr, c.bomb);
        EXPECT_EQ(onStage<BrovikGameLayer>() != nullptr, !c.bomb);
        useFrame(1080, 1920);
    }
}

TEST_F(MainMenu, SoundSwitchClicksOnlyWhileOnAndIsStoredAtOnce) {
    menu = launchMenu();
    eng::Button* sound = menuButton("btnsound");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getNormalPicture(), frame("sound_brovik.png"));
    audio().clearCalls();

    tap(sound);
    EXPECT_FALSE(BrovikGameManage::SoundOn);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button.mp3"})
        << "clicked before going off";
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.0f);
    // The fallback of 1 is the opposite of the expected 0, so a key that was never written fails
    // here too.
    EXPECT_EQ(committed(settings_keys::kSoundEffect, 1), 0);
    EXPECT_EQ(sound->getNormalPicture(), frame("no_sound_brovik.png"));
    // Switching replaces the normal picture and leaves the other two states without one.
    EXPECT_EQ(sound->getPressedPicture(), nullptr);
    EXPECT_EQ(sound->getDisabledPicture(), nullptr);

    audio().clearCalls();
    tap(sound);
    EXPECT_TRUE(BrovikGameManage::SoundOn);
    EXPECT_TRUE(effectsPlayed().empty()) << "sound was off at the tap";
    // On means 0.8, not full volume.
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.8f);
    EXPECT_EQ(committed(settings_keys::kSoundEffect, 0), 1);
    EXPECT_EQ(sound->getNormalPicture(), frame("sound_brovik.png"));
}

TEST_F(MainMenu, MusicSwitchOnlyChangesTheVolumeAndIsStoredAtOnce) {
    // Music has to be playing before the tap, or the later check could not tell muted from
    // stopped.
    eng::audio().playBackgroundMusic("bg.mp3", true);
    menu = launchMenu();
    eng::Button* music = menuButton("btnmusic");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->getNormalPicture(), frame("music_brovik.png"));
    // Cleared after the music was started, so the list walked at the end holds only what happened
    // from the two taps on.
    audio().clearCalls();

    tap(music);
    EXPECT_FALSE(BrovikGameManage::MusicOn);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button.mp3"});
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying()) << "muted, not stopped";
    EXPECT_EQ(committed(settings_keys::kSoundMusic, 1), 0);
    EXPECT_EQ(music->getNormalPicture(), frame("no_music_brovik.png"));

    tap(music);
    EXPECT_TRUE(BrovikGameManage::MusicOn);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.2f);
    EXPECT_EQ(committed(settings_keys::kSoundMusic, 0), 1);
    EXPECT_EQ(music->getNormalPicture(), frame("music_brovik.png"));
    for (const AudioCall& call : audio().calls()) {
        EXPECT_NE(call.operation, "stopBackgroundMusic");
        EXPECT_NE(call.operation, "pauseBackgroundMusic");
    }
}

TEST_F(MainMenu, TheNextLaunchStartsWithTheStoredSwitches) {
    menu = launchMenu();
    tap(menuButton("btnsound"));
    tap(menuButton("btnmusic"));

    // A new process: statics back to their start values, the store opened afresh.
    reopenSettings();
    // Without this reset the statics would still be false from the taps, and the checks below
    // would pass even if initGame() read nothing from the store.
    BrovikGameManage::SoundOn = true;
    BrovikGameManage::MusicOn = true;
    BrovikGameManage::initGame();
    EXPECT_FALSE(BrovikGameManage::SoundOn);
    EXPECT_FALSE(BrovikGameManage::MusicOn);
    useFrame(1080, 1920);
    menu = launchMenu();
    // The pictures are chosen at launch from the loaded switches, without a tap.
    EXPECT_EQ(menuButton("btnsound")->getNormalPicture(), frame("no_sound_brovik.png"));
    EXPECT_EQ(menuButton("btnmusic")->getNormalPicture(), frame("no_music_brovik.png"));
}

TEST_F(MainMenu, SwitchesIgnoreASenderThatIsNotAButtonButStillClick) {
    menu = launchMenu();
    audio().clearCalls();
    // The layout stands in for the button as sender. Each handler still plays its click, hence two
    // in the list, but flips no switch.
    menu->onBtnSound(menu->getLayout(), eng::TouchEventType::Ended);
    menu->onBtnMusic(menu->getLayout(), eng::TouchEventType::Ended);
    EXPECT_TRUE(BrovikGameManage::SoundOn);
    EXPECT_TRUE(BrovikGameManage::MusicOn);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"button.mp3", "button.mp3"}));
    // The switch is stored as 0 or 1, so getting the fallback of -1 back shows that the key was
    // not written.
    EXPECT_EQ(committed(settings_keys::kSoundEffect, -1), -1) << "nothing stored";
}

TEST_F(MainMenu, OnlyTheEndOfATouchOnAButtonCounts) {
    menu = launchMenu();
    eng::Button* sound = menuButton("btnsound");
    audio().clearCalls();
    // Down on the button, up elsewhere: cancelled.
    input().injectTouchBegan(kFinger, centreOf(*sound));
    input().injectTouchMoved(kFinger, {1.0f, 1.0f});
    // The click hangs on a completed tap just as the switch does, so a release off the button must
    // leave both alone.
    input().injectTouchEnded(kFinger, {1.0f, 1.0f});
    EXPECT_TRUE(BrovikGameManage::SoundOn);
    EXPECT_TRUE(effectsPlayed().empty());
}

TEST_F(MainMenu, LeaderboardButtonOnlyClicksWithoutTheJavaSide) {
    menu = launchMenu();
    audio().clearCalls();
    tap(menuButton("btnpaihang"));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button.mp3"});
    // A scene queued by the tap would be taken up in this frame, so the menu still being there
    // afterwards means none was queued.
    frames(1);
    EXPECT_EQ(menuOnStage(), menu);
    EXPECT_FALSE(director().hasPendingScene());
}

TEST_F(MainMenu, RateHandlerStoresTheChoiceAndOpensTheStorePage) {
    menu = launchMenu();
    audio().clearCalls();
    // Stands for a finished tap on the hidden button; the handler takes the sender and the Ended
    // event as arguments.
    menu->onBtnRate(menuButton("btnrate"), eng::TouchEventType::Ended);
    EXPECT_EQ(committed(settings_keys::kRate, 0), 1);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button.mp3"});
    EXPECT_EQ(openedUrls.size(), 1u);
}

TEST_F(MainMenu, BackKeysOpenOneQuitDialogAndOtherKeysNothing) {
    struct Case {
        eng::KeyCode key;
        bool opens;
    };
    // Return counts as a back key here, next to Escape and Backspace; Space and Menu stand for the
    // rest.
    const Case cases[] = {{eng::KeyCode::Escape, true},
                          {eng::KeyCode::Backspace, true},
                          {eng::KeyCode::Return, true},
                          {eng::KeyCode::Space, false},
                          {eng::KeyCode::Menu, false}};
    for (const Case c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        menu = launchMenu();
        pressKey(c.key);
        // An assert rather than an expect, because the dialog is dereferenced below when one was
        // expected.
        ASSERT_EQ(countChildren<CommonSure>(*menu), c.opens ? 1 : 0);
        // The open dialog takes the keyboard from the menu, so the flag is the inverse of `opens`.
        EXPECT_EQ(menu->isKeyboardEnabled(), !c.opens);
        if (c.opens) {
            const CommonSure* dialog = firstChild<CommonSure>(*menu);
            EXPECT_EQ(dialog->getLocalZOrder(), BrovikMainMenuLayer::kQuitDialogZ);
            EXPECT_EQ(dialog->getPicture()->getPicture(), frame("quitgame.png")) << "quit mode";
        }
        useFrame(1080, 1920);
    }
}

TEST_F(MainMenu, QuitDialogTakesBackKeysAwayUntilCancelled) {
    menu = launchMenu();
    pressKey(eng::KeyCode::Escape);
    // The first press has switched the menu's keyboard off, so this one can't stack a second
    // dialog.
    pressKey(eng::KeyCode::Escape);
    ASSERT_EQ(countChildren<CommonSure>(*menu), 1) << "a second back press does nothing";

    tap(firstChild<CommonSure>(*menu)->getNoButton());
    EXPECT_EQ(countChildren<CommonSure>(*menu), 0);
    // Cancelling must hand the keyboard back, or the back keys would stay dead for the rest of
    // this menu.
    EXPECT_TRUE(menu->isKeyboardEnabled());
    EXPECT_FALSE(director().hasEnded());

    pressKey(eng::KeyCode::Escape);
    EXPECT_EQ(countChildren<CommonSure>(*menu), 1) << "back works again after cancel";
}

TEST_F(MainMenu, ConfirmingTheQuitDialogEndsTheMainLoop) {
    menu = launchMenu();
    pressKey(eng::KeyCode::Escape);
    // The menu's own buttons are out of reach while the dialog is open.
    tap(menuButton("btnplay"));
    // A play tap that got through would be a running cross-fade after this frame, so both the
    // queue and the transition are checked.
    frames(1);
    EXPECT_FALSE(director().hasPendingScene());
    EXPECT_FALSE(director().isInTransition());

    tap(firstChild<CommonSure>(*menu)->getYesButton());
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(countChildren<CommonSure>(*menu), 0);
}

TEST_F(MainMenu, TheBannerIsRequestedByTheFirstMenuOfAProcessOnly) {
    // The flag has to start out false, or finding it true after the launch would prove nothing.
    ASSERT_FALSE(BrovikGameManage::hasShowBanner);
    menu = launchMenu();
    // Held, so that the next menu cannot take this one's address.
    const eng::RefPtr<eng::Node> keep(menu);
    EXPECT_TRUE(BrovikGameManage::hasShowBanner);
    // Back from a game: a new menu, no new request (the flag is never cleared).
    tap(menuButton("btnplay"));
    fadeThrough();
    navigation::toMainMenu();
    fadeThrough();
    ASSERT_NE(menuOnStage(), nullptr);
    EXPECT_NE(menuOnStage(), menu);
    EXPECT_TRUE(BrovikGameManage::hasShowBanner);
}

TEST_F(MainMenu, TallScreensRaiseThePanelAndButtonsByTheOffset) {
    struct Case {
        int width;
        int height;
        float visibleWidth;
        float offsetY;
    };
    // At equal scale 720 units across 1080 pixels make 1920 pixels 1280 units high. At 2160 pixels
    // the height is 1440, 160 more, and the offset is half of that, 80. At 1440 pixels the height
    // stays 1280 and the width grows to 960 instead, so nothing is raised.
    const Case cases[] = {
        {1080, 1920, 720.0f, 0.0f}, {1080, 2160, 720.0f, 80.0f}, {1080, 1440, 960.0f, 0.0f}};
    const char* const raised[] = {"Image_4",  "btnplay",    "btnplay_bomb", "btnsound",
                                  "btnmusic", "btnpaihang", "btnrate"};
    for (const Case c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        useFrame(c.width, c.height);
        EXPECT_FLOAT_EQ(BrovikGameManage::offsetY, c.offsetY);
        menu = launchMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_FLOAT_EQ(director().getVisibleSize().width, c.visibleWidth);
        // A second copy of the layout, untouched by the menu, supplies the starting positions, so
        // the test needs no coordinates of its own.
        const auto asLaidOut = eng::LayoutReader::createFromFile("login.ExportJson");
        ASSERT_TRUE(asLaidOut);
        for (const char* name : raised) {
            SCOPED_TRACE(name);
            const eng::Widget* shown = eng::seekWidgetByName(menu->getLayout(), name);
            const eng::Widget* original = eng::seekWidgetByName(asLaidOut.get(), name);
            ASSERT_NE(shown, nullptr);
            ASSERT_NE(original, nullptr);
            // The offset is added once to the position in the layout: with 80, a button laid out
            // at 300 is expected at 380.
            EXPECT_FLOAT_EQ(shown->getPositionY(), original->getPositionY() + c.offsetY);
            EXPECT_FLOAT_EQ(shown->getPositionX(), original->getPositionX());
        }
        // These two are centred across the visible width instead, at 480 when it is 960, and keep
        // their height.
        for (const char* name : {"top", "middle"}) {
            SCOPED_TRACE(name);
            const eng::Widget* shown = eng::seekWidgetByName(menu->getLayout(), name);
            const eng::Widget* original = eng::seekWidgetByName(asLaidOut.get(), name);
            ASSERT_NE(shown, nullptr);
            EXPECT_FLOAT_EQ(shown->getPositionX(), c.visibleWidth * 0.5f);
            EXPECT_FLOAT_EQ(shown->getPositionY(), original->getPositionY()) << "not raised";
        }
    }
}
