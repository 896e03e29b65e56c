// The application object the engine drives: launch, background, foreground and the back key.
// A program derives from it, then either calls run() (a window) or hands it to the headless
// driver.
#pragma once

#include <string>

namespace eng {

struct WindowOptions {
    int width = 1024;
    int height = 768;
    std::string title = "Torvane Tokens";
    // Stop after this many frames (0 = until the director ends or the window closes).
    unsigned maxFrames = 0;
    // Written after the last frame when not empty.
    std::string screenshotPath;
    // Use SDL's software renderer for the window (same pixels as headless).
    bool softwareRenderer = false;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    // The live application object, or null.
    static Application* instance();

    // The engine is ready (director set up): build the first scene. False aborts the start.
    virtual bool launchFinished() = 0;
    // The program went to the background (window minimised or closed).
    virtual void enteredBackground() = 0;
    // The program is about to come back to the foreground.
    virtual void willEnterForeground() = 0;
    // The back key reached no scene that wanted it: ends the director, which quits.
    virtual void BackButtonPressed();
    virtual void setAnimationInterval(double seconds);
    // Language code of the user's environment ("en" when unknown) and the platform's name.
    virtual std::string currentLanguage() const;
    virtual std::string targetPlatform() const { return "Linux"; }

    // Opens a window and runs frames until the director ends or the window is closed (closing
    // reports the background first so the program can save). The mouse is the touch and
    // Escape the back key. Returns the process exit code.
    int run(const WindowOptions& options = {});
};

}  // namespace eng
