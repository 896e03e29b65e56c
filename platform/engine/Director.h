// The director owns the frame: input has been delivered, then the scheduler runs (actions
// first, then per-node updates and timers), a pending scene change is made, the running scene
// and the notification node are drawn into the frame, the frame is presented (a window shows
// it) and the autorelease pool drained.
#pragma once

#include "platform/engine/ActionManager.h"
#include "platform/engine/Keys.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Touch.h"
#include "platform/engine/Types.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Surface;

namespace eng {

class Node;
class Renderer;
class Scene;
class TransitionScene;

class Director {
public:
    // The current director: the newest one alive. An Application makes one for its lifetime;
    // code that uses the engine without an application (tests of single pieces, tools) gets a
    // default director that lives until the program exits.
    static Director& instance();
    Director();
    // Shuts down when still initialized or holding scenes; the director made before it becomes
    // current again.
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // Frames of width x height pixels drawn by the engine's rasterizer into memory (no display
    // needed); a window shows them through a presenter.
    bool initHeadless(int pixelWidth, int pixelHeight, float contentScale = 1.0f);
    // Without any drawing: logic, actions and input still run (tests of pure behaviour).
    void initWithoutRenderer(int pixelWidth, int pixelHeight, float contentScale = 1.0f);
    // Ends the scenes, clears the scheduler, actions, input, caches and the renderer.
    void shutdown();
    bool isInitialized() const { return m_initialized; }

    // Window size in points and pixels, and points-to-pixels factor.
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    float getContentScaleFactor() const { return m_contentScale; }
    void setContentScaleFactor(float s);

    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }

    Scene* getRunningScene() const { return m_running.get(); }
    // The scene that becomes the running one at the next frame, if any.
    Scene* getNextScene() const { return m_next.get(); }
    void runWithScene(Scene* scene);
    // Takes effect at the next frame; the old scene is left and cleaned up. Of several requests
    // before that frame the latest wins, and a request made while a transition runs also wins
    // over the transition's own hand-over to its incoming scene, whichever comes first in a frame.
    void replaceScene(Scene* scene);
    // Called by a transition when its time is over: its incoming scene becomes the next one,
    // unless the transition is no longer running or another scene was requested since it began.
    void finishTransition(TransitionScene* transition);
    // Asks the run loop to stop; the scenes are ended at shutdown.
    void end() { m_endRequested = true; }
    bool isEndRequested() const { return m_endRequested; }
    // No frames are drawn or updated while stopped (the run loop keeps handling input).
    void stopAnimation() { m_animating = false; }
    void startAnimation();
    bool isAnimating() const { return m_animating; }
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }

    // Forces the time of every following frame (0 = measure the clock).
    void setForcedFrameTime(float seconds) { m_forcedFrameTime = seconds; }
    float getForcedFrameTime() const { return m_forcedFrameTime; }
    // Time of the current frame, seconds.
    float getDeltaTime() const { return m_deltaTime; }
    unsigned getTotalFrames() const { return m_totalFrames; }
    // Runs one frame with the forced frame time or the measured one.
    void mainLoop();
    // Runs one frame of `dt` seconds.
    void drawFrame(float dt);

    Scheduler& getScheduler() { return m_scheduler; }
    ActionManager& getActionManager() { return m_actions; }
    TouchDispatcher& getTouchDispatcher() { return m_touches; }
    BackKeyDispatcher& getBackKeyDispatcher() { return m_backKeys; }
    Renderer* getRenderer() const { return m_renderer.get(); }
    // The pixels of the frame (RGBA32; null without a renderer).
    SDL_Surface* getHeadlessSurface() const;
    // Called with the finished frame after it is drawn (a window uploads and shows it).
    using Presenter = std::function<void(SDL_Surface* frame)>;
    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }

    // A node drawn after the scene every frame, outside any scene (not retained twice).
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return m_notification.get(); }
    void setClearColor(const Color4B& c) { m_clearColor = c; }

    // Delivers the back key to the running scene's back-key delegates; when there is none,
    // the application's BackButtonPressed is called.
    void handleBackKey();
    // A key (eng::key codes) pressed and let go: a press of the button that declares it, when one
    // takes it (Keys.h). keyDown answers whether a button took the key.
    bool keyDown(int key);
    void keyUp(int key) { m_keys.keyUp(key, m_touches); }
    void cancelKeys() { m_keys.cancel(m_touches); }
    // Writes the latest frame as PNG.
    bool saveScreenshot(const std::string& path);
    // Writes the next frame as PNG just before it is presented.
    void requestScreenshot(const std::string& path) { m_pendingScreenshot = path; }
    // Whether the latest requested screenshot was written.
    bool lastScreenshotWritten() const { return m_screenshotWritten; }
    // Empties the texture, sprite-frame and font caches.
    void purgeCachedData();
    // A pixel of the frame (top-left origin, y down) to engine points. A window maps its mouse
    // positions to frame pixels first (Window::toFrame).
    Vec2 convertWindowToEngine(const Vec2& framePixel) const;

private:
    void setNextScene();
    void commonInit(int w, int h, float scale);

    bool m_initialized = false;
    int m_pixelWidth = 1024, m_pixelHeight = 768;
    float m_contentScale = 1.0f;
    double m_animationInterval = 1.0 / 60.0;
    RefPtr<Scene> m_running;
    RefPtr<Scene> m_next;
    RefPtr<Node> m_notification;
    bool m_endRequested = false;
    bool m_animating = true;
    bool m_paused = false;
    float m_forcedFrameTime = 0.0f;
    float m_deltaTime = 0.0f;
    unsigned m_totalFrames = 0;
    unsigned long long m_lastTicks = 0;
    Color4B m_clearColor{0, 0, 0, 255};
    std::string m_pendingScreenshot;
    bool m_screenshotWritten = false;
    Scheduler m_scheduler;
    ActionManager m_actions;
    TouchDispatcher m_touches;
    BackKeyDispatcher m_backKeys;
    KeyPresses m_keys;
    std::unique_ptr<Renderer> m_renderer;
    Presenter m_presenter;
};

}  // namespace eng
