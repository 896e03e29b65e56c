// The renderer a real X window gets: under Xvfb there is no GPU, and the OpenGL there (Mesa's
// llvmpipe) rasterizes on the processor, so the window passes it over for SDL's software renderer,
// unless SDL_RENDER_DRIVER asks for one by name. Either way the window shows the frame exactly,
// and a frame equal to the one on screen is not sent to X again.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/engine/Window.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/support/TempDirTestSupport.h"

namespace {

using namespace desktoptest;

class WindowRendererTest : public VirtualDisplayTest {
protected:
    WindowRendererTest() : VirtualDisplayTest("torvane-renderer", {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER"}) {}
    void TearDown() override {
        SDL_ResetHints();
        VirtualDisplayTest::TearDown();
    }
    // A frame with a gradient and a mark, shown twice; the second time nothing is sent.
    void ShowsTheFrameOnce(eng::Window& window) {
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(frame, nullptr);
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) {
                uint8_t* p = static_cast<uint8_t*>(frame->pixels) + y * frame->pitch + x * 4;
                p[0] = static_cast<uint8_t>(x / 4), p[1] = static_cast<uint8_t>(y / 3), p[2] = 90, p[3] = 255;
            }
        ASSERT_TRUE(window.present(frame));
        ASSERT_TRUE(window.present(frame));
        EXPECT_EQ(window.presentedFrames(), 1u);
        EXPECT_EQ(window.unchangedFrames(), 1u);
        SDL_Surface* shown = window.readPixels();
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->w, 1024);
        long differ = 0;
        for (int y = 0; y < 768; ++y)
            differ += std::memcmp(static_cast<uint8_t*>(shown->pixels) + y * shown->pitch,
                                  static_cast<uint8_t*>(frame->pixels) + y * frame->pitch, 1024 * 4) != 0;
        EXPECT_EQ(differ, 0) << "rows of the window that differ from the frame";
        SDL_FreeSurface(shown);
        SDL_FreeSurface(frame);
    }
};

TEST_F(WindowRendererTest, XvfbsProcessorOpenGlIsPassedOverForTheSoftwareRenderer) {
    eng::Window window;
    ASSERT_TRUE(window.open("test", 1024, 768, 1024, 768)) << window.error();
    EXPECT_EQ(window.rendererName(), "software");
    ShowsTheFrameOnce(window);
}

TEST_F(WindowRendererTest, ARendererAskedForByNameIsKept) {
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
    eng::Window window;
    ASSERT_TRUE(window.open("test", 1024, 768, 1024, 768)) << window.error();
    if (window.rendererName() != "opengl") GTEST_SKIP() << "no OpenGL on this display";
    EXPECT_EQ(window.softwareGlPassedOver(), "");
    ShowsTheFrameOnce(window);
}

}  // namespace
