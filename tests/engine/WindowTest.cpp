// The window path: SDL's dummy video driver stands in for a display. The window shows exactly
// the frame the headless run draws, letterboxed when its shape differs; mouse positions map back
// through the same box; and a display that cannot be reached is reported instead of run unseen.
#include "EngineTestSupport.h"

#include "platform/driver/Driver.h"
#include "platform/engine/Window.h"

#include "tests/support/ButtonSceneTestSupport.h"
#include <functional>

using namespace eng;
using namespace enginetest;

// Trying SDL's real video drivers (the unreachable-display test does) makes libdbus allocate
// process-wide state that is never freed: SDL leaves dbus_shutdown to programs and unloads the
// library. The leak checker of sanitizer builds is told so; nothing of ours is excused.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

// Sets an environment variable (or removes it, for null) for one scope.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old, m_had = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvScope() {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_had = false;
};

// Scenery with every kind of drawing in it: turned, scaled, tinted and faded pictures, a thick
// polyline and a clipped child, halfway through a rotating transition.
void buildScenery() {
    auto picture = [](uint8_t seed) {
        std::vector<uint8_t> px(40 * 30 * 4);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                uint8_t* p = &px[static_cast<size_t>((y * 40 + x) * 4)];
                p[0] = static_cast<uint8_t>(x * 6 + seed);
                p[1] = static_cast<uint8_t>(y * 8);
                p[2] = static_cast<uint8_t>(seed * 3);
                p[3] = (x < 3 || y < 3) ? 120 : 255;
            }
        return Texture::createWithRGBA(40, 30, px.data());
    };
    auto scene = [&](Color3B ground, uint8_t seed) {
        Scene* s = Scene::create();
        Sprite* bg = Sprite::createSolid(Director::instance().getWinSize(), ground);
        bg->setAnchorPoint({0, 0});
        s->addChild(bg);
        for (int i = 0; i < 40; ++i) {
            Sprite* sp = Sprite::createWithTexture(picture(static_cast<uint8_t>(seed + i)));
            sp->setPosition(static_cast<float>(30 + (i * 97) % 960), static_cast<float>(30 + (i * 61) % 700));
            sp->setRotation(static_cast<float>(i * 13));
            sp->setScale(0.7f + static_cast<float>(i % 5) * 0.3f);
            sp->setOpacity(static_cast<uint8_t>(255 - (i % 4) * 40));
            if (i % 3 == 0) sp->setColor(Color3B(255, 180, 90));
            s->addChild(sp);
        }
        DrawNode* line = DrawNode::create();
        line->drawPolyline({{40, 100}, {300, 400}, {620, 150}, {980, 600}}, 9.0f, Color4B(0, 220, 255, 200));
        s->addChild(line);
        ClippingNode* clip = ClippingNode::create(Size(200, 80));
        clip->setPosition(400, 600);
        clip->addChild(Sprite::createSolid({400, 400}, Color3B(250, 250, 0)));
        s->addChild(clip);
        return s;
    };
    Director& d = Director::instance();
    d.runWithScene(scene(Color3B(20, 60, 40), 10));
    d.drawFrame(1.0f / 60.0f);
    d.replaceScene(TransitionScene::create(29, 1.0f, scene(Color3B(60, 20, 70), 90)));
}

// Pixel of an RGBA32 surface.
const uint8_t* at(const SDL_Surface* s, int x, int y) {
    return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

class WindowTest : public EngineTest {
protected:
    EnvScope driver{"SDL_VIDEODRIVER", "dummy"};
};

TEST_F(WindowTest, LetterboxKeepsTheAspectAndMapsPointsBack) {
    struct Case {
        int w, h;
        Letterbox box;
        Vec2 window, frame;  // a window point and the frame pixel it shows
    } cases[] = {
        {1024, 768, {0, 0, 1024, 768, 1024, 768}, {10, 20}, {10, 20}},
        {1280, 768, {128, 0, 1024, 768, 1024, 768}, {228, 50}, {100, 50}},         // bars left and right
        {1024, 1000, {0, 116, 1024, 768, 1024, 768}, {100, 116}, {100, 0}},        // bars above and below
        {512, 384, {0, 0, 512, 384, 1024, 768}, {256, 192}, {512, 384}},           // half size
        {2048, 2048, {0, 256, 2048, 1536, 1024, 768}, {2047, 256}, {1023.5f, 0}},  // twice, bars
        {800, 500, {66, 0, 667, 500, 1024, 768}, {66, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        Letterbox b = Letterbox::fit(1024, 768, c.w, c.h);
        EXPECT_EQ(b.x, c.box.x);
        EXPECT_EQ(b.y, c.box.y);
        EXPECT_EQ(b.width, c.box.width);
        EXPECT_EQ(b.height, c.box.height);
        Vec2 f = b.toFrame(c.window);
        EXPECT_NEAR(f.x, c.frame.x, 1e-3);
        EXPECT_NEAR(f.y, c.frame.y, 1e-3);
    }
    // A point on a bar lies outside the frame, so no node takes it.
    EXPECT_LT(Letterbox::fit(1024, 768, 1280, 768).toFrame(Vec2(100, 300)).x, 0.0f);
    EXPECT_EQ(Letterbox::fit(1024, 768, 0, 0).width, 0);  // minimised
}

TEST_F(WindowTest, WindowShowsExactlyTheHeadlessFrame) {
    buildScenery();
    Director& d = Director::instance();
    for (int i = 0; i < 20; ++i) d.drawFrame(1.0f / 60.0f);  // a third into the transition
    const SDL_Surface* frame = d.getHeadlessSurface();
    ASSERT_NE(frame, nullptr);

    // Windows of the frame's size and of other shapes (the picture 1:1 between bars).
    struct Shape {
        int w, h, x0, y0;
    } shapes[] = {{1024, 768, 0, 0}, {1280, 768, 128, 0}, {1024, 900, 0, 66}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.w) + " x " + std::to_string(shape.h));
        Window window;
        ASSERT_TRUE(window.open("test", shape.w, shape.h, 1024, 768, true)) << window.error();
        // The window path of a run: the director presents each finished frame to the window.
        d.setPresenter([&window](SDL_Surface* f) { window.present(f); });
        d.drawFrame(1.0f / 60.0f);
        d.setPresenter(nullptr);
        SDL_Surface* shown = window.readPixels();
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->w, shape.w);
        ASSERT_EQ(shown->h, shape.h);
        size_t differ = 0, barsLit = 0;
        for (int y = 0; y < shape.h; ++y)
            for (int x = 0; x < shape.w; ++x) {
                const uint8_t* s = at(shown, x, y);
                int fx = x - shape.x0, fy = y - shape.y0;
                if (fx < 0 || fy < 0 || fx >= 1024 || fy >= 768) {
                    barsLit += s[0] != 0 || s[1] != 0 || s[2] != 0;
                    continue;
                }
                const uint8_t* f = at(frame, fx, fy);
                differ += s[0] != f[0] || s[1] != f[1] || s[2] != f[2];
            }
        EXPECT_EQ(differ, 0u);
        EXPECT_EQ(barsLit, 0u);
        SDL_FreeSurface(shown);
    }
}

// A frame equal to the one on screen is not uploaded or presented again; a changed pixel is, and
// so is any frame after the window's picture was lost (exposed, resized, full screen).
TEST_F(WindowTest, UnchangedFramesAreNotPresentedAgain) {
    Scene* s = Scene::create();
    Sprite* ground = Sprite::createSolid({1024, 768}, Color3B(20, 90, 40));
    ground->setPosition(512, 384);
    s->addChild(ground);
    Director& d = Director::instance();
    d.runWithScene(s);
    Window window;
    ASSERT_TRUE(window.open("test", 1024, 768, 1024, 768, true)) << window.error();
    d.setPresenter([&window](SDL_Surface* f) { window.present(f); });
    for (int i = 0; i < 10; ++i) d.drawFrame(1.0f / 60.0f);
    EXPECT_EQ(window.presentedFrames(), 1u) << "a still scene is shown once";
    EXPECT_EQ(window.unchangedFrames(), 9u);

    // One pixel of the frame changes: that frame is shown, and shows the pixel.
    d.setPresenter(nullptr);
    SDL_Surface* frame = d.getHeadlessSurface();
    uint8_t* p = static_cast<uint8_t*>(frame->pixels) + 700 * frame->pitch + 1000 * 4;
    p[0] = 250;
    ASSERT_TRUE(window.present(frame));
    EXPECT_EQ(window.presentedFrames(), 2u);
    SDL_Surface* shown = window.readPixels();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(at(shown, 1000, 700)[0], 250);
    EXPECT_EQ(at(shown, 999, 700)[0], 20);
    SDL_FreeSurface(shown);
    ASSERT_TRUE(window.present(frame));
    EXPECT_EQ(window.presentedFrames(), 2u);

    struct Loss {
        const char* what;
        std::function<void()> lose;
    } losses[] = {
        {"exposed", [&] { window.invalidate(); }},
        {"resized", [&] { window.resize(800, 600); }},
        {"full screen", [&] { window.setFullscreen(false); }},
    };
    unsigned long presented = window.presentedFrames();
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.what);
        loss.lose();
        ASSERT_TRUE(window.present(frame));
        EXPECT_EQ(window.presentedFrames(), ++presented);
        ASSERT_TRUE(window.present(frame));
        EXPECT_EQ(window.presentedFrames(), presented) << "and then not again";
    }
}

// A window that shows the picture 1.5 times the design size or more gets frames drawn at twice it.
TEST_F(WindowTest, FramesAreDrawnAtTwiceTheSizeFromOneAndAHalfTimesOn) {
    struct Case {
        int shownWidth, scale;
    } cases[] = {{1024, 1}, {1280, 1}, {1535, 1}, {1536, 2}, {1920, 2}, {2560, 2}, {0, 1}};
    for (const Case& c : cases) EXPECT_EQ(Application::FrameScaleFor(c.shownWidth), c.scale) << c.shownWidth;
    Window window;
    ASSERT_TRUE(window.open("test", 2048, 1536, 1024, 768, true)) << window.error();
    EXPECT_EQ(window.pixelPlacement().width, 2048);
    ASSERT_TRUE(window.setFrameSize(2048, 1536));
    EXPECT_EQ(window.pixelPlacement().frameWidth, 2048);
    EXPECT_EQ(window.placement().width, 2048);
    // The mouse maps to the larger frame's pixels.
    EXPECT_NEAR(window.toFrame(Vec2(1000, 500)).x, 1000.0f, 1e-3);
}

TEST_F(WindowTest, ScaledWindowShowsTheWholeFrameBetweenBars) {
    Scene* s = Scene::create();
    // Four quadrants of solid colour: scaling keeps their colours away from the seams.
    const Color3B colours[4] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}};
    for (int i = 0; i < 4; ++i) {
        Sprite* q = Sprite::createSolid({512, 384}, colours[i]);
        q->setAnchorPoint({0, 0});
        q->setPosition(static_cast<float>((i % 2) * 512), static_cast<float>((i / 2) * 384));
        s->addChild(q);
    }
    Director::instance().runWithScene(s);
    Window window;
    ASSERT_TRUE(window.open("test", 800, 800, 1024, 768, true)) << window.error();
    Director::instance().setPresenter([&window](SDL_Surface* f) { window.present(f); });
    frames(1);
    Director::instance().setPresenter(nullptr);
    SDL_Surface* shown = window.readPixels();
    ASSERT_NE(shown, nullptr);
    // 800 x 600 picture from y = 100: engine's bottom-left quadrant (red) at the window's lower left.
    auto colour = [&](int x, int y) {
        const uint8_t* p = at(shown, x, y);
        return Color4B(p[0], p[1], p[2], 255);
    };
    EXPECT_TRUE(near(colour(400, 50), Color4B(0, 0, 0, 255), 0));   // top bar
    EXPECT_TRUE(near(colour(400, 750), Color4B(0, 0, 0, 255), 0));  // bottom bar
    EXPECT_TRUE(near(colour(200, 600), Color4B(200, 0, 0, 255), 0));
    EXPECT_TRUE(near(colour(600, 600), Color4B(0, 200, 0, 255), 0));
    EXPECT_TRUE(near(colour(200, 200), Color4B(0, 0, 200, 255), 0));
    EXPECT_TRUE(near(colour(600, 200), Color4B(200, 200, 0, 255), 0));
    SDL_FreeSurface(shown);
}

// An application whose scene has one button at design (100, 100) and that clicks it through
// SDL's event queue, as a player's mouse would, at `click` (window points).
struct ClickApp : Application {
    Vec2 click;
    int presses = 0;
    bool launched = false;
    bool launchFinished() override {
        launched = true;
        testsupport::RunOneButtonScene(&presses);
        testsupport::PushClick(static_cast<int>(click.x), static_cast<int>(click.y));
        return true;
    }
    void enteredBackground() override {}
    void willEnterForeground() override {}
};

TEST_F(WindowTest, MouseFollowsTheLetterboxIntoTheScene) {
    Director::instance().shutdown();
    struct Case {
        int w, h;
        Vec2 click;
        int presses;
    } cases[] = {
        {1024, 768, {100, 100}, 1}, {2048, 768, {612, 100}, 1},  // pillarboxed: the picture starts at x = 512
        {2048, 768, {100, 100}, 0},                              // the same window point now lies on the bar
        {512, 384, {50, 50}, 1},                                 // half size
        {512, 384, {100, 100}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        ClickApp app;
        app.click = c.click;
        WindowOptions options;
        options.width = c.w;
        options.height = c.h;
        options.maxFrames = 3;
        options.softwareRenderer = true;
        EXPECT_EQ(app.run(options), 0);
        EXPECT_EQ(app.presses, c.presses);
    }
}

// The demo of the headless run and of the window run: the same scenery, frame for frame.
struct SceneryApp : Application {
    bool launchFinished() override {
        Director& d = Director::instance();
        d.setForcedFrameTime(1.0f / 60.0f);
        d.setAnimationInterval(0.0);
        buildScenery();
        return true;
    }
    void enteredBackground() override {}
    void willEnterForeground() override {}
};

TEST_F(WindowTest, WindowRunDrawsTheFramesOfTheHeadlessRun) {
    Director::instance().shutdown();
    const std::string windowShot = m_dir + "window.png", headlessShot = m_dir + "headless.png";
    {
        SceneryApp app;
        WindowOptions options;
        options.maxFrames = 25;
        options.screenshotPath = windowShot;
        options.softwareRenderer = true;
        ASSERT_EQ(app.run(options), 0);
    }
    {
        SceneryApp app;
        drv::Driver headless;
        ASSERT_TRUE(headless.start(&app));
        headless.step(1.0f / 60.0f, 25);
        ASSERT_TRUE(headless.screenshot(headlessShot));
    }
    std::string a, b;
    ASSERT_TRUE(FileUtils::instance().getContents(windowShot, a));
    ASSERT_TRUE(FileUtils::instance().getContents(headlessShot, b));
    EXPECT_GT(a.size(), 10000u);
    EXPECT_TRUE(a == b) << "the window run's frame 25 differs from the headless run's";
}

TEST_F(WindowTest, UnreachableDisplayIsReportedNotRunUnseen) {
    EnvScope noDriver("SDL_VIDEODRIVER", nullptr);
    EnvScope display("DISPLAY", ":65000");
    EnvScope wayland("WAYLAND_DISPLAY", nullptr);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::string picked = SDL_GetCurrentVideoDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (picked != "offscreen" && picked != "dummy") GTEST_SKIP() << "a display answered through " << picked;

    // SDL itself falls back to its invisible offscreen driver here; the window refuses it.
    Window probe;
    EXPECT_FALSE(probe.open("test", 320, 240, 1024, 768, true));
    EXPECT_NE(probe.error().find("DISPLAY=\":65000\""), std::string::npos) << probe.error();

    Director::instance().shutdown();
    ClickApp app;
    EXPECT_EQ(app.run(), Application::kNoWindow);
    EXPECT_FALSE(app.launched);
    EXPECT_FALSE(Director::instance().isInitialized());

    // Asked for by name, the invisible driver is what the caller wants.
    EnvScope dummy("SDL_VIDEODRIVER", "dummy");
    Window window;
    EXPECT_TRUE(window.open("test", 320, 240, 1024, 768, true)) << window.error();
}

}  // namespace
