#pragma once

#include "screens/Navigation.h"
#include "screens/ScreenFixture.h"
#include "screens/game/BrovikBombGameLayer.h"
#include "screens/game/BrovikGameLayer.h"
#include "screens/menu/BrovikMainMenuLayer.h"

#include "engine/director/Director.h"
#include "engine/director/OnStage.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/OpenUrl.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Drives the menu, the overlays and the dialog as a player would: taps on widgets, the back
// key, scene changes run through their cross-fade. Links the game opens are caught instead of
// reaching a browser.
class MenuFlowFixture : public ScreenFixture {
protected:
    static constexpr int kFinger = 0;

    eng::Director& director() { return eng::Director::getInstance(); }

    // The first menu of a launch, shown at once.
    BrovikMainMenuLayer* launchMenu() {
        director().runWithScene(navigation::mainMenuScene());
        frames(1);
        return menuOnStage();
    }

    // The menu of the running scene, where every way home puts it; null if none.
    BrovikMainMenuLayer* menuOnStage() {
        eng::Scene* scene = director().getRunningScene();
        if (scene == nullptr) {
            return nullptr;
        }
        return dynamic_cast<BrovikMainMenuLayer*>(
            scene->getChildByTag(BrovikMainMenuLayer::kSceneTag));
    }

    // The first child of the running scene of a kind; null if none.
    template <class T>
    T* onStage() {
        return eng::firstOnStage<T>();
    }

    template <class T>
    static T* firstChild(const eng::Node& node) {
        return eng::firstChildOf<T>(node);
    }

    template <class T>
    static int countChildren(const eng::Node& node) {
        int count = 0;
        for (const auto& child : node.getChildren()) {
            count += dynamic_cast<T*>(child.get()) != nullptr ? 1 : 0;
        }
        return count;
    }

    // Lets a cross-fade asked for now run to its end.
    void fadeThrough() {
        seconds(navigation::kSceneFade);
        frames(2);
        ASSERT_FALSE(director().isInTransition());
    }

    static eng::Button* button(eng::Node* root, const char* name) {
        return eng::seekWidgetByName<eng::Button>(root, name);
    }

    static eng::Vec2 centreOf(const eng::Node& node) {
        const eng::Size size = node.getContentSize();
        return node.convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    }

    // A finger down and up at a point, within one frame.
    void tapAt(eng::Vec2 point) {
        input().injectTouchBegan(kFinger, point);
        input().injectTouchEnded(kFinger, point);
    }

    void tap(const eng::Widget* widget) {
        ASSERT_NE(widget, nullptr);
        tapAt(centreOf(*widget));
    }

    void pressKey(eng::KeyCode key) {
        input().injectKeyPressed(key);
        input().injectKeyReleased(key);
    }

    // What a second connection to the settings file reads: only flushed writes are there.
    int committed(const char* key, int defaultValue) {
        const std::string file = eng::FileUtils::getInstance().getWritablePath() + "settings.db";
        const auto reader = eng::SettingsStore::open(file);
        return reader->getIntegerForKey(key, defaultValue);
    }

    std::vector<std::string> openedUrls;

private:
    const eng::ScopedOverride<eng::OpenUrlHandler> links_{[this](const std::string& url) {
        openedUrls.push_back(url);
        return true;
    }};
};
