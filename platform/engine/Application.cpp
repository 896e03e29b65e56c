#include "platform/engine/Application.h"

#include "platform/engine/Director.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace {
Application* g_app = nullptr;
}  // namespace

Application::Application() {
    g_app = this;
}

Application::~Application() {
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
    if (!lang || std::strlen(lang) < 2 || lang[0] == 'C') return "en";
    return std::string(lang, 2);
}

int Application::run(const WindowOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_SHOWN);
    if (!window) {
        std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* renderer = nullptr;
    if (!options.softwareRenderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "cannot create a renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    int pw = options.width, ph = options.height;
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    Director& director = Director::instance();
    director.initWithRenderer(renderer, pw, ph, static_cast<float>(pw) / static_cast<float>(options.width));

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
                    director.getTouchDispatcher().touchBegan(
                        0, director.convertWindowToEngine(
                               Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown)
                    director.getTouchDispatcher().touchMoved(
                        0, director.convertWindowToEngine(
                               Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                    mouseDown = false;
                    director.getTouchDispatcher().touchEnded(
                        0, director.convertWindowToEngine(
                               Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    director.handleBackKey();
                break;
            case SDL_WINDOWEVENT:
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
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return rc;
}

}  // namespace eng
