// The headless driver: runs an application off-screen and plays it like a player would —
// frames of a forced length, taps and drags at design coordinates (1024 x 768, origin top
// left, y down), the back key and screenshots.
#pragma once

#include "platform/engine/Application.h"
#include "platform/engine/Types.h"

#include <string>

namespace drv {

struct Settings {
    // Document (writable) directory; empty keeps the engine's default.
    std::string docDir;
    // Resource root searched for assets; empty keeps the build's asset root.
    std::string assetRoot;
    // Seed of std::srand, applied before launch; `seed` is ignored unless `seedSet`.
    unsigned seed = 0;
    bool seedSet = false;
    // Frame size in pixels; design points are width / 1024 pixels (at 1.5 and more, the 2x art).
    int width = 1024;
    int height = 768;
    // Frame time used by step() when it is given no time of its own.
    float frameTime = 1.0f / 60.0f;
    // False: frames update the game but draw nothing (no screenshots, no pixels), for timing logic.
    bool draw = true;
};

// Design size of the coordinates taken by tap/press/move/release.
constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;

class Driver {
public:
    Driver();
    ~Driver();  // shuts the engine down (the application object stays the caller's)
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Applies the settings (document dir, asset root, seed), sets up the off-screen director
    // and calls the application's launchFinished. False when any step fails.
    bool start(eng::Application* app, const Settings& settings = {});
    bool isStarted() const { return m_started; }

    // Runs `frames` frames of `dt` seconds each (dt <= 0 uses the settings' frame time).
    void step(float dt = 0.0f, int frames = 1);
    // Runs frames of `dt` until `seconds` have passed.
    void run(float seconds, float dt = 0.0f);

    // Touch input at design coordinates; a tap is press then release at the same point.
    void press(float x, float y);
    void move(float x, float y);
    void release(float x, float y);
    void tap(float x, float y);
    // Press at the start, `steps` moves along the line (one frame each), release at the end.
    void drag(float x0, float y0, float x1, float y1, int steps = 8);
    void back();
    // Keys (eng::key codes), as the window delivers them: down, up, or both.
    bool keyDown(int key);
    void keyUp(int key);
    bool key(int key);
    void enterBackground();
    void enterForeground();

    // The picture of the latest frame as PNG.
    bool screenshot(const std::string& path);
    // Colour of a pixel of the latest frame at design coordinates (top-left origin).
    eng::Color4B pixelAt(float x, float y) const;

    // Design point (top-left origin) to engine point (bottom-left origin).
    eng::Vec2 toEngine(float x, float y) const;
    const Settings& settings() const { return m_settings; }
    eng::Application* application() const { return m_app; }

    // The settings the last start applied (readable by the layers above, e.g. tools).
    static const Settings& current();

private:
    eng::Application* m_app = nullptr;
    Settings m_settings;
    bool m_started = false;
    bool m_pressed = false;
};

}  // namespace drv
