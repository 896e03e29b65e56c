#include "platform/engine/Application.h"

#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/QuitSignals.h"
#include "platform/engine/Window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace {
Application* g_app = nullptr;
// The frame every window shows, in pixels (the design size: one point is one pixel).
constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;

}  // namespace

int Application::FrameScaleFor(int shownWidth) {
    return shownWidth * 2 >= kFrameWidth * 3 ? 2 : 1;
}

namespace {

// An SDL key to the engine's key code (the character it types), 0 for keys the game has no use for.
int GameKey(SDL_Keycode sym) {
    if (sym == SDLK_SPACE) return key::kSpace;
    if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) return key::kEnter;
    if (sym >= SDLK_a && sym <= SDLK_z) return key::letter(static_cast<char>(sym));
    return 0;
}
}  // namespace

Application::Application() : m_director(std::make_unique<Director>()) {
    g_app = this;
}

Application::~Application() {
    // Clears the pointer only if it is still ours: a later Application may have replaced it.
    if (g_app == this) g_app = nullptr;
}

Application* Application::instance() {
    return g_app;
}

void Application::BackButtonPressed() {
    Director::instance().end();
}

void Application::setAnimationInterval(double seconds) {
    Director::instance().setAnimationInterval(seconds);
}

std::string Application::currentLanguage() const {
    const char* lang = std::getenv("LANG");
    // The C locale, also in forms such as C.UTF-8, names no language. Otherwise the first two
    // letters count: de_DE.UTF-8 gives "de".
    if (!lang || std::strlen(lang) < 2 || lang[0] == 'C') return "en";
    return std::string(lang, 2);
}

int Application::run(const WindowOptions& options) {
    int rc = runInWindow(options);
    // Runs after runInWindow() has returned, so its local Window is destroyed before SDL goes
    // down.
    SDL_Quit();
    return rc;
}

int Application::runInWindow(const WindowOptions& options) {
    Window window;
    if (!window.open(options.title, options.width, options.height, kFrameWidth, kFrameHeight,
                     options.softwareRenderer)) {
        std::fprintf(stderr, "cannot open a window: %s\n", window.error().c_str());
        return kNoWindow;
    }
    if (!window.softwareGlPassedOver().empty())
        std::fprintf(
            stderr,
            "window: OpenGL draws on the processor here (%s); SDL's software renderer shows the frames\n",
            window.softwareGlPassedOver().c_str());
    if (options.fullscreen && !window.setFullscreen(true))
        std::fprintf(stderr, "cannot show full screen: %s\n", window.error().c_str());
    // The picture is drawn at the size it is shown: twice the design size, with the 2x art, when
    // the window first shows it 1.5 times as large or more (a big window, full screen on a large
    // display); SDL scales the rest of the way. Chosen once, when the window opens.
    const int scale = FrameScaleFor(window.pixelPlacement().width);
    const int frameWidth = kFrameWidth * scale, frameHeight = kFrameHeight * scale;
    if (scale != 1 && !window.setFrameSize(frameWidth, frameHeight)) {
        std::fprintf(stderr, "cannot show frames of %d x %d pixels: %s\n", frameWidth, frameHeight,
                     window.error().c_str());
        return 1;
    }
    FileUtils::instance().setArtScale(static_cast<float>(scale));
    Director& director = Director::instance();
    if (!director.initHeadless(frameWidth, frameHeight, static_cast<float>(scale))) {
        std::fprintf(stderr, "cannot make the frame of %d x %d pixels\n", frameWidth, frameHeight);
        return 1;
    }
    director.setPresenter([&window](SDL_Surface* frame) { window.present(frame); });
    auto touchAt = [&](int x, int y) {
        return director.convertWindowToEngine(
            window.toFrame(Vec2(static_cast<float>(x), static_cast<float>(y))));
    };

    int rc = 0;
    if (!launchFinished()) {
        rc = 1;
        director.end();
    }
    bool inBackground = false;
    bool mouseDown = false;
    unsigned frames = 0;
    while (!director.isEndRequested()) {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                // Closing the window: the program leaves the way it does when sent away.
                if (!inBackground) enteredBackground();
                inBackground = true;
                director.end();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown = true;
                    director.getTouchDispatcher().touchBegan(0, touchAt(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown) director.getTouchDispatcher().touchMoved(0, touchAt(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                    mouseDown = false;
                    director.getTouchDispatcher().touchEnded(0, touchAt(e.button.x, e.button.y));
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    director.handleBackKey();
                else if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat && !window.toggleFullscreen())
                    std::fprintf(stderr, "cannot switch full screen: %s\n", window.error().c_str());
                else if (!e.key.repeat)  // a held key is one long press, not many
                    director.keyDown(GameKey(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                director.keyUp(GameKey(e.key.keysym.sym));
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) director.cancelKeys();  // no key-up follows
                // The window's picture is gone or has a new size: the next frame is shown again,
                // changed or not.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                    window.invalidate();
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !inBackground) {
                    inBackground = true;
                    enteredBackground();
                } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED ||
                            e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                           inBackground && !director.isEndRequested()) {
                    inBackground = false;
                    willEnterForeground();
                }
                break;
            default:
                break;
            }
        }
        if (QuitSignal() && !director.isEndRequested()) {
            // A signal that ends the program: the same way out as closing the window.
            if (!inBackground) enteredBackground();
            inBackground = true;
            director.end();
            rc = 128 + QuitSignal();
        }
        if (director.isEndRequested()) break;
        bool last = options.maxFrames > 0 && frames + 1 >= options.maxFrames;
        if (last && !options.screenshotPath.empty()) director.requestScreenshot(options.screenshotPath);
        director.mainLoop();
        ++frames;
        if (last) {
            if (!options.screenshotPath.empty() && !director.lastScreenshotWritten())
                std::fprintf(stderr, "cannot write %s\n", options.screenshotPath.c_str());
            break;
        }
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
        double wait = director.getAnimationInterval() - spent;
        if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    director.shutdown();
    return rc;
}

}  // namespace eng
