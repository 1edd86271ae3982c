#pragma once

namespace eng {

// Bit depths and multisampling the game asks of the rendering context.
struct ContextAttributes {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

// The game's answer to the platform's application callbacks. One object per process; the
// platform (the native start hook on Android, the desktop program here) creates it and calls
// these in this order: context attributes, launch, then background/foreground any number of
// times.
class Application {
public:
    virtual ~Application() = default;

    // Called before the view is made.
    virtual ContextAttributes contextAttributes() const { return {}; }
    // The launch sequence; true when the game is ready to run.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app leaves the foreground (minimised window, home button).
    virtual void applicationDidEnterBackground() = 0;
    // The app comes back.
    virtual void applicationWillEnterForeground() = 0;
    // The window changed size: the view has the new frame size and its policy unchanged. The
    // app may choose the design resolution again; the scenes' nodes refit afterwards
    // (Director::viewResized).
    virtual void applicationDidResizeView() {}
};

} // namespace eng
