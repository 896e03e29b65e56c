// Full screen: the window takes the desktop's size with the frame letterboxed in it, F11 switches
// while the game runs, and the mouse follows the new placement. SDL's dummy video driver stands in
// for a display (its desktop is 1024 x 768).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/Window.h"
#include "tests/support/ButtonSceneTestSupport.h"

namespace {

using namespace eng;

class FullscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Director::instance().shutdown();
    }
    void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }
};

TEST_F(FullscreenTest, TheWindowTakesTheDesktopAndComesBack) {
    Window window;
    ASSERT_TRUE(window.open("test", 800, 500, 1024, 768, true)) << window.error();
    EXPECT_FALSE(window.isFullscreen());
    const Letterbox windowed = window.placement();
    EXPECT_EQ(windowed.width, 667);  // 800 x 500 keeps the 4:3 picture 667 points wide

    ASSERT_TRUE(window.toggleFullscreen()) << window.error();
    EXPECT_TRUE(window.isFullscreen());
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    int w = 0, h = 0;
    SDL_GetWindowSize(window.sdlWindow(), &w, &h);
    EXPECT_EQ(w, desktop.w);
    EXPECT_EQ(h, desktop.h);
    const Letterbox full = window.placement();
    EXPECT_EQ(full.width, Letterbox::fit(1024, 768, desktop.w, desktop.h).width);

    ASSERT_TRUE(window.toggleFullscreen()) << window.error();
    EXPECT_FALSE(window.isFullscreen());
}

// A scene with one 40 x 40 button at design (100, 100); the test's events reach it through SDL's
// queue as the player's would.
struct ButtonApp : Application {
    int presses = 0;
    bool pressF11 = false;
    bool launchFinished() override {
        testsupport::RunOneButtonScene(&presses);
        if (pressF11) {
            SDL_Event key{};
            key.type = SDL_KEYDOWN;
            key.key.keysym.sym = SDLK_F11;
            key.key.keysym.scancode = SDL_SCANCODE_F11;
            SDL_PushEvent(&key);
        }
        // Window point (100, 100): the button when the frame is shown 1:1 (full screen on the
        // 1024 x 768 desktop), beside it when an 800 x 600 window scales the frame down.
        testsupport::PushClick(100, 100);
        return true;
    }
    void enteredBackground() override {}
    void willEnterForeground() override {}
};

TEST_F(FullscreenTest, F11AndTheOptionPutTheGameInFullScreen) {
    struct Case {
        const char* name;
        bool fullscreenOption;
        bool pressF11;
        int presses;
    } cases[] = {
        {"an 800 x 600 window", false, false, 0},
        {"F11 in the window", false, true, 1},
        {"started full screen", true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonApp app;
        app.pressF11 = c.pressF11;
        WindowOptions options;
        options.width = 800;
        options.height = 600;
        options.fullscreen = c.fullscreenOption;
        options.maxFrames = 3;
        options.softwareRenderer = true;
        EXPECT_EQ(app.run(options), 0);
        EXPECT_EQ(app.presses, c.presses);
    }
}

}  // namespace
