/*
 * Plays an application without a window by calling the engine's director directly. A successful
 * start comes first; before it, input and frames are ignored. Touches, keys and background calls
 * are delivered at once, while game time moves only through step, which run and drag also use. The
 * application owns the director that the destructor shuts down, so it has to outlive the driver.
 */
#include "platform/driver/Driver.h"

#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/QuitSignals.h"
#include "platform/engine/Ref.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

namespace drv {

namespace {
// A copy, so it stays readable after the driver that set it is gone.
Settings g_current;
}  // namespace

const Settings& Driver::current() {
    return g_current;
}

Driver::Driver() = default;

Driver::~Driver() {
    if (m_started) {
        eng::Director::instance().shutdown();
        m_started = false;
    }
}

bool Driver::start(eng::Application* app, const Settings& settings) {
    if (m_started || !app) return false;
    m_settings = settings;
    g_current = settings;
    // Nothing here needs a display or a sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The last argument 0 keeps a value already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::FileUtils& files = eng::FileUtils::instance();
    if (!settings.docDir.empty()) files.setWritablePath(settings.docDir);
    if (!settings.assetRoot.empty()) files.setSearchPaths({settings.assetRoot});
    if (settings.seedSet) std::srand(settings.seed);
    eng::Director& director = eng::Director::instance();
    // A director left set up by an earlier run is shut down before it is set up again.
    if (director.isInitialized()) director.shutdown();
    const float scale = static_cast<float>(settings.width) / kDesignWidth;
    files.setArtScale(scale);
    if (!settings.draw)
        director.initWithoutRenderer(settings.width, settings.height, scale);
    else if (!director.initHeadless(settings.width, settings.height, scale))
        return false;
    director.setForcedFrameTime(settings.frameTime);
    m_app = app;
    // Set before the launch, so when launchFinished fails the destructor still shuts the director
    // down.
    m_started = true;
    if (!app->launchFinished()) return false;
    // The start-up seeds the game's random numbers from the clock; a fixed seed holds from the first frame.
    if (settings.seedSet) std::srand(settings.seed);
    return true;
}

void Driver::step(float dt, int frames) {
    if (!m_started) return;
    eng::Director& director = eng::Director::instance();
    if (dt <= 0.0f) dt = m_settings.frameTime;
    // A signal that ends the program stops the frames; the caller leaves through its quit path.
    for (int i = 0; i < frames && !director.isEndRequested() && !eng::QuitSignal(); ++i)
        director.drawFrame(dt);
}

void Driver::run(float seconds, float dt) {
    if (dt <= 0.0f) dt = m_settings.frameTime;
    // Rounds up to whole frames: 0.11 s at 1/60 s is 6.6, so 7 frames. The small subtraction keeps
    // a rounding error such as 60.00001 from adding a frame.
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4));
    step(dt, frames);
}

eng::Vec2 Driver::toEngine(float x, float y) const {
    eng::Size win = eng::Director::instance().getWinSize();
    // Scales to the engine's window size and flips y: in a 1024 x 768 window, (100, 68) becomes
    // (100, 700).
    return eng::Vec2(x * win.width / kDesignWidth, win.height - y * win.height / kDesignHeight);
}

void Driver::press(float x, float y) {
    if (!m_started) return;
    // All touches share id 0, so one still down is ended, at the new point, before the next
    // begins.
    if (m_pressed) release(x, y);
    m_pressed = true;
    eng::Director::instance().getTouchDispatcher().touchBegan(0, toEngine(x, y));
}

void Driver::move(float x, float y) {
    if (!m_started || !m_pressed) return;
    eng::Director::instance().getTouchDispatcher().touchMoved(0, toEngine(x, y));
}

void Driver::release(float x, float y) {
    if (!m_started || !m_pressed) return;
    m_pressed = false;
    eng::Director::instance().getTouchDispatcher().touchEnded(0, toEngine(x, y));
}

// No frame runs between the two, so game time does not advance during a tap.
void Driver::tap(float x, float y) {
    press(x, y);
    release(x, y);
}

void Driver::drag(float x0, float y0, float x1, float y1, int steps) {
    press(x0, y0);
    // At least one move is made, which also keeps the division below from being by zero. From x 0
    // to 80 in 8 steps the moves land on 10, 20 and so on to 80.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        float f = static_cast<float>(i) / static_cast<float>(steps);
        move(x0 + (x1 - x0) * f, y0 + (y1 - y0) * f);
        step();
    }
    release(x1, y1);
}

void Driver::back() {
    if (m_started) eng::Director::instance().handleBackKey();
}

bool Driver::keyDown(int key) {
    return m_started && eng::Director::instance().keyDown(key);
}

void Driver::keyUp(int key) {
    if (m_started) eng::Director::instance().keyUp(key);
}

bool Driver::key(int key) {
    // The result tells whether the key press was taken; the key-up follows either way.
    const bool taken = keyDown(key);
    keyUp(key);
    return taken;
}

void Driver::enterBackground() {
    if (m_started && m_app) m_app->enteredBackground();
}

void Driver::enterForeground() {
    if (m_started && m_app) m_app->willEnterForeground();
}

bool Driver::screenshot(const std::string& path) {
    return m_started && eng::Director::instance().saveScreenshot(path);
}

eng::Color4B Driver::pixelAt(float x, float y) const {
    SDL_Surface* s = eng::Director::instance().getHeadlessSurface();
    if (!s) return {0, 0, 0, 0};
    // Design units to pixels: x 100 is column 200 in a frame 2048 wide. Both origins are top left,
    // so y is not flipped.
    int px = static_cast<int>(x * static_cast<float>(s->w) / kDesignWidth);
    int py = static_cast<int>(y * static_cast<float>(s->h) / kDesignHeight);
    if (px < 0 || py < 0 || px >= s->w || py >= s->h) return {0, 0, 0, 0};
    // The pitch counts bytes, hence the byte pointer; the 4 assumes a surface of 32-bit pixels.
    Uint32 v =
        *reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + py * s->pitch + px * 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

}  // namespace drv
