/*
 * Builds the shared frame of an overlay when it enters the scene: the mask first, then the panel,
 * then the button listeners, and last the subclass hook. Button touches come back through member
 * pointers, which reach the subclass's own close and restart. The restart itself is a callback
 * handed in from outside, so the overlay needs no knowledge of the game screen.
 */
#include "screens/overlays/GameOverlay.h"

#include "screens/Navigation.h"
#include "services/manager/BrovikGameManage.h"

#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLookup.h"

namespace {

constexpr float kPanelHeight = 0.54f;
const PopIn kOverlayPopIn{0.8f, 1.0f, 0.98f};

} // namespace

GameOverlay::GameOverlay(std::string layoutFile) : layoutFile_(std::move(layoutFile)) {}

GameOverlay::~GameOverlay() = default;

void GameOverlay::onEnter() {
    ModalLayer::onEnter();
    InitMenu();
}

void GameOverlay::InitMenu() {
    dimAndTakeTouches();
    LoadLayout();
}

void GameOverlay::LoadLayout() {
    // Entering the scene again finds the panel in place, so buttons do not get a second listener.
    if (layout != nullptr) {
        return;
    }
    layout = popInPanel(layoutFile_, kOverlayPopIn, kPanelHeight);
    if (layout == nullptr) {
        // Without its panel the overlay would only trap the player under the mask: it steps
        // aside on the next frame and leaves the game screen (and its home button) in reach.
        scheduleOnce([this](float) { removeFromParent(); }, 0.0f, "noPanel");
        // Returning here skips onLayoutLoaded, so an override of it can count on having a panel.
        return;
    }
    using Handler = void (GameOverlay::*)(eng::Widget*, eng::TouchEventType);
    const std::pair<const char*, Handler> buttons[] = {
        {"btnplay", &GameOverlay::onBtnClose},
        {"btnreplay", &GameOverlay::onBtnRestart},
        {"btnhome", &GameOverlay::onBtnLeaveGame},
    };
    for (const auto& [name, method] : buttons) {
        if (auto* button = eng::seekWidgetByName<eng::Button>(layout, name)) {
            button->addTouchEventListener(
                [this, handler = method](eng::Widget* sender, eng::TouchEventType type) {
                    (this->*handler)(sender, type);
                });
        }
    }
    onLayoutLoaded();
}

void GameOverlay::onBtnLeaveGame(eng::Widget*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) {
        return;
    }
    BrovikGameManage::playSoundEffect("button.mp3");
    navigation::toMainMenu();
}

void GameOverlay::restartGameScreen() {
    // With no callback set, a restart request does nothing.
    if (restartCovered_) {
        restartCovered_();
    }
}
