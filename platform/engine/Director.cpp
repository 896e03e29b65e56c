/*
 * Runs the engine's frames and holds the running scene, the pending scene and the notification
 * node, along with the actions, timers and input state that serve them. mainLoop chooses a frame
 * time and hands it to drawFrame, which updates, swaps scenes, draws and drains the pool. While a
 * scene runs, replaceScene and finishTransition only fill m_next, and setNextScene makes the
 * change after the updates. Directors share one list, which each joins when made and leaves when
 * destroyed.
 */
#include "platform/engine/Director.h"

#include "platform/engine/Application.h"
#include "platform/engine/BMFont.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Transition.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace eng {

namespace {

// Every director alive, oldest first; the last one is the current director.
std::vector<Director*>& liveDirectors() {
    // A local static exists from the first call on, whatever order other static objects are built
    // in.
    static std::vector<Director*> live;
    return live;
}

}  // namespace

Director& Director::instance() {
    std::vector<Director*>& live = liveDirectors();
    if (!live.empty()) return *live.back();
    static Director fallback;  // joins the live directors itself
    return fallback;
}

Director::Director() {
    // The pool and the caches are made first so that they outlive every director (shutting
    // down empties them), the default one included.
    AutoreleasePool::instance();
    TextureCache::instance();
    SpriteFrameCache::instance();
    FontCache::instance();
    liveDirectors().push_back(this);
}

Director::~Director() {
    // Everything held goes while this is still the current director: nodes that leave ask it to
    // forget their actions and callbacks.
    if (m_initialized || m_running || m_next || m_notification) shutdown();
    // Repeated here for a director that was never initialized and holds no scene, for which
    // shutdown is skipped.
    m_actions.clear();
    m_scheduler.clear();
    m_touches.removeAll();
    m_backKeys.removeAll();
    std::vector<Director*>& live = liveDirectors();
    // Removes this director wherever it stands, as directors need not be destroyed in the reverse
    // order of their making.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void Director::commonInit(int w, int h, float scale) {
    m_pixelWidth = w;
    m_pixelHeight = h;
    // Sizes and positions are divided by the scale, so zero or less becomes 1.
    m_contentScale = scale > 0 ? scale : 1.0f;
    m_endRequested = false;
    m_animating = true;
    m_paused = false;
    m_totalFrames = 0;
    m_lastTicks = 0;
    m_initialized = true;
}

void Director::initWithoutRenderer(int pixelWidth, int pixelHeight, float contentScale) {
    commonInit(pixelWidth, pixelHeight, contentScale);
}

bool Director::initHeadless(int pixelWidth, int pixelHeight, float contentScale) {
    std::unique_ptr<Renderer> renderer =
        Renderer::create(pixelWidth, pixelHeight, contentScale > 0 ? contentScale : 1.0f);
    // The renderer is made before any state changes, so a failure leaves the director as it was.
    if (!renderer) return false;
    commonInit(pixelWidth, pixelHeight, contentScale);
    m_renderer = std::move(renderer);
    m_renderer->clear(m_clearColor);
    return true;
}

void Director::shutdown() {
    // Touches are cancelled while the scenes that may be handling them still exist.
    m_touches.cancelAll();
    if (m_running) {
        m_running->onExitTransitionDidStart();
        m_running->onExit();
        m_running->cleanup();
        m_running.reset();
    }
    m_next.reset();
    if (m_notification) {
        m_notification->onExit();
        m_notification->cleanup();
        m_notification.reset();
    }
    // Pooled objects go before the caches are emptied; the second drain takes whatever the
    // emptying itself put in the pool.
    AutoreleasePool::instance().drain();
    purgeCachedData();
    AutoreleasePool::instance().drain();
    m_actions.clear();
    m_scheduler.clear();
    m_touches.removeAll();
    m_backKeys.removeAll();
    m_renderer.reset();
    m_presenter = nullptr;
    m_initialized = false;
    m_endRequested = false;
    m_forcedFrameTime = 0.0f;
}

Size Director::getWinSize() const {
    // 2048 pixels at a scale of 2 are 1024 points.
    return Size(static_cast<float>(m_pixelWidth) / m_contentScale,
                static_cast<float>(m_pixelHeight) / m_contentScale);
}

Size Director::getWinSizeInPixels() const {
    return Size(static_cast<float>(m_pixelWidth), static_cast<float>(m_pixelHeight));
}

void Director::setContentScaleFactor(float s) {
    if (s > 0) m_contentScale = s;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    // This test and the one in replaceScene are opposites, so the two can pass a scene to each
    // other once but never loop.
    if (m_running) {
        replaceScene(scene);
        return;
    }
    // Held before it is entered, so getRunningScene already answers with this scene during
    // onEnter.
    m_running = scene;
    m_running->onEnter();
    m_running->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!m_running) {
        runWithScene(scene);
        return;
    }
    m_next = scene;
}

void Director::finishTransition(TransitionScene* transition) {
    // The hand-over counts as requested when the transition began: a transition only runs once
    // the request that started it has been taken, so anything pending now came later and wins.
    if (!transition || m_running.get() != transition || m_next) return;
    // Only marks the scene as pending; setNextScene later sees that the transition was running and
    // does not enter the scene a second time.
    m_next = transition->getInScene();
}

// Needs a pending scene, which drawFrame checks. It is taken out of m_next first, so a request
// made in the callbacks below stays for the next frame.
void Director::setNextScene() {
    RefPtr<Scene> next = std::move(m_next);
    auto* runningTransition = dynamic_cast<TransitionScene*>(m_running.get());
    auto* nextTransition = dynamic_cast<TransitionScene*>(next.get());
    m_touches.cancelAll();
    // Keeps the outgoing scene alive to the end of the function, so the plain pointer
    // runningTransition can still be used after m_running changes.
    RefPtr<Scene> old = std::move(m_running);
    m_running = next;
    // A transition takes over the outgoing scene and ends it itself.
    if (old && !nextTransition) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    // When a transition to B ends, B is next and has been entered already; if C was requested
    // meanwhile, C differs from B and is entered here.
    bool alreadyEntered = runningTransition && runningTransition->getInScene() == next.get();
    if (!alreadyEntered) {
        next->onEnter();
        if (!nextTransition) next->onEnterTransitionDidFinish();
    }
    // Touches stay off while a transition runs and come back with the plain scene that follows it.
    m_touches.setEnabled(!nextTransition);
}

void Director::startAnimation() {
    m_animating = true;
    m_lastTicks = 0;  // the first frame after a stop does not count the stopped time
}

void Director::mainLoop() {
    float dt = m_forcedFrameTime;
    if (dt <= 0.0f) {
        unsigned long long now = SDL_GetPerformanceCounter();
        // With no earlier reading to measure from, the animation interval stands in, 1/60 second
        // by default.
        if (m_lastTicks == 0) {
            dt = static_cast<float>(m_animationInterval);
        } else {
            // The readings are subtracted as integers and only then divided, so a large counter
            // value costs no precision. A gap of 3 seconds is cut to 0.25 below.
            dt = static_cast<float>(static_cast<double>(now - m_lastTicks) /
                                    static_cast<double>(SDL_GetPerformanceFrequency()));
            if (dt > 0.25f) dt = 0.25f;  // a stall (debugger, suspend) must not flood the game with time
        }
        m_lastTicks = now;
    }
    drawFrame(dt);
}

void Director::drawFrame(float dt) {
    if (!m_animating) {
        // Input is still handled while stopped, so the pool is drained here too or its objects
        // would pile up.
        AutoreleasePool::instance().drain();
        return;
    }
    m_deltaTime = dt;
    // Pausing holds back actions and timers only; scene changes and drawing go on.
    if (!m_paused) {
        m_actions.update(dt);
        m_scheduler.update(dt);
    }
    // A scene requested during the updates above is entered and drawn in this same frame.
    if (m_next) setNextScene();
    if (m_renderer) {
        m_renderer->clear(m_clearColor);
        if (m_running) m_running->visit(*m_renderer, Affine::identity());
        if (m_notification) m_notification->visit(*m_renderer, Affine::identity());
        // Taken after the notification node is drawn, so the picture includes it. Clearing the
        // path limits a request to one frame.
        if (!m_pendingScreenshot.empty()) {
            m_screenshotWritten = m_renderer->saveScreenshot(m_pendingScreenshot);
            m_pendingScreenshot.clear();
        }
        if (m_presenter) m_presenter(m_renderer->frame());
    }
    ++m_totalFrames;
    AutoreleasePool::instance().drain();
}

void Director::setNotificationNode(Node* node) {
    if (node == m_notification.get()) return;
    // Keeps the new node alive through the callbacks. It enters before the old one leaves, and a
    // null node just removes the old one.
    RefPtr<Node> incoming(node);
    if (node) node->onEnter();
    if (m_notification) m_notification->onExit();
    m_notification = std::move(incoming);
}

void Director::handleBackKey() {
    if (m_backKeys.dispatchBack()) return;
    if (Application* app = Application::instance()) app->BackButtonPressed();
}

bool Director::keyDown(int key) {
    return m_keys.keyDown(key, m_running.get(), m_notification.get(), m_touches);
}

bool Director::saveScreenshot(const std::string& path) {
    return m_renderer && m_renderer->saveScreenshot(path);
}

SDL_Surface* Director::getHeadlessSurface() const {
    return m_renderer ? m_renderer->frame() : nullptr;
}

void Director::purgeCachedData() {
    // Fonts hold references to their page textures, so they are dropped before the texture cache
    // is emptied.
    FontCache::instance().removeAll();
    SpriteFrameCache::instance().removeAllSpriteFrames();
    TextureCache::instance().removeAllTextures();
}

Vec2 Director::convertWindowToEngine(const Vec2& p) const {
    // Flips y as well as scaling: with 768 pixels of height and a scale of 2, pixel (100, 168)
    // becomes point (50, 300).
    return Vec2(p.x / m_contentScale, (static_cast<float>(m_pixelHeight) - p.y) / m_contentScale);
}

}  // namespace eng
