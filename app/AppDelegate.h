#pragma once

#include "engine/app/Application.h"

#include <optional>

// The game's application entry object: the launch sequence that ends on the main menu, and
// the frame loop and music paused and resumed with the app. One per process.
class AppDelegate final : public eng::Application {
public:
    // The game's name: its data folder on the desktop ($XDG_DATA_HOME/brovik) and its view.
    static constexpr const char* kName = "brovik";
    // What its window says.
    static constexpr const char* kTitle = "Brovik";

    // Gives the engine the game's name, before anything reads or writes the data folder.
    AppDelegate();
    // Shuts the sound engine down.
    ~AppDelegate() override;

    eng::ContextAttributes contextAttributes() const override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidResizeView() override;

    // Replaces the search paths with the game's two asset folders.
    void setResourceSearchPath();
    // Preloads the shared assets, starts the music and shows the first main menu.
    void toMainMenuLayer();

    // The seed of the C library generator at launch; the time in seconds unless a tool
    // (a replay of a reported game) fixes it.
    void setLaunchSeed(std::optional<unsigned> seed) { launchSeed_ = seed; }

private:
    std::optional<unsigned> launchSeed_;
};
