// The application object the engine drives: launch, background, foreground and the back key.
// A program derives from it, then either calls run() (a window) or hands it to the headless
// driver. The application owns the director for its whole life.
#pragma once

#include <memory>
#include <string>

namespace eng {

class Director;

struct WindowOptions {
    // The window's first size in points; the player may resize it. The frame is 1024 x 768
    // pixels, or 2048 x 1536 when the window first shows it 1.5 times as large or more, scaled
    // into the window with its aspect kept.
    int width = 1024;
    int height = 768;
    std::string title = "Torvane Tokens";
    // Stop after this many frames (0 = until the director ends or the window closes).
    unsigned maxFrames = 0;
    // Written after the last frame when not empty.
    std::string screenshotPath;
    // Scale the frame into the window with SDL's software renderer instead of the GPU.
    bool softwareRenderer = false;
    // Start in full screen (F11 switches between full screen and the window at any time).
    bool fullscreen = false;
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
    // reports the background first so the program can save). Every frame is drawn by the
    // engine's own rasterizer, exactly as headless, and the window shows that frame scaled to
    // fit; the mouse (mapped through the same scaling) is the touch, Escape the back key and F11
    // switches full screen.
    // A signal noted by InstallQuitSignalHandlers (QuitSignals.h) ends the loop as closing the
    // window does; the exit code is then 128 + the signal's number.
    // Returns the process exit code, or kNoWindow when no window could be opened (no reachable
    // display, no video device): then nothing has run and a caller may run headless instead.
    // SDL is shut down when it returns.
    int run(const WindowOptions& options = {});
    static constexpr int kNoWindow = 2;
    // Pixels a design point for a picture shown `shownWidth` pixels wide: 2 from 1.5 times the
    // design width on, else 1.
    static int FrameScaleFor(int shownWidth);

private:
    int runInWindow(const WindowOptions& options);
    std::unique_ptr<Director> m_director;
};

}  // namespace eng
