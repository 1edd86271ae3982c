#pragma once

#include "engine/app/Application.h"

#include <string>

namespace demo {

// Launches the demo screen from the pictures in `resourceDir` (the repository's res/).
class DemoApp : public eng::Application {
public:
    DemoApp(std::string resourceDir, int cycles)
        : resourceDir_(std::move(resourceDir)), cycles_(cycles) {}

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    std::string resourceDir_;
    int cycles_;
};

} // namespace demo
