// Touch delivery (priority, swallowing, draw order), menus (select, activate on release,
// cancel by moving off), the slider, the back key, and the headless driver's input path.
#include "EngineTestSupport.h"

#include "platform/driver/Driver.h"

#include <functional>

using namespace eng;
using namespace enginetest;

namespace {

// Feeds touches, keys and driver input to a running scene and checks what comes out: activation
// counters, ordered logs of callbacks, node state and pixels. Each test starts from an empty scene
// that the fixture's director is running. Touch tests talk to that director's dispatcher and key
// tests to the director itself. The driver tests instead start an application with its own
// director, whose scene is built in launchFinished. Presses, moves and releases must come in that
// order under one touch id, and a look is read from pixels only after a step has drawn it.
class InputTest : public EngineTest {
protected:
    Scene* scene = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::instance().runWithScene(scene);
    }
    TouchDispatcher& touches() { return Director::instance().getTouchDispatcher(); }
    // An item of 100 x 50 points centred at (x, y) with solid images.
    MenuItemSprite* item(float x, float y, int* activations, bool withDisabled = false) {
        // The callback keeps the raw counter pointer, so the counter must still exist whenever the
        // item can activate; the tests pass locals of their own body.
        MenuItemSprite* it = MenuItemSprite::create(
            Sprite::createSolid({100, 50}, Color3B(0, 200, 0)),
            Sprite::createSolid({100, 50}, Color3B(0, 90, 0)),
            withDisabled ? Sprite::createSolid({100, 50}, Color3B(90, 90, 90)) : nullptr,
            [activations](Ref*) { ++*activations; });
        it->setPosition(x, y);
        return it;
    }
};

// A layer that records what reaches it.
struct Recorder : Layer {
    // Borrowed, and used without a null check by every callback, so it has to be set before the
    // layer can receive anything.
    std::vector<std::string>* log = nullptr;
    std::string name;
    // The answer given to a new touch. A layer that answers false hears nothing more of that
    // touch.
    bool claim = true;
    bool onTouchBegan(Touch*) override {
        log->push_back(name + " began");
        return claim;
    }
    void onTouchMoved(Touch*) override { log->push_back(name + " moved"); }
    void onTouchEnded(Touch*) override { log->push_back(name + " ended"); }
    void onTouchCancelled(Touch*) override { log->push_back(name + " cancelled"); }
    void onBackKey() override { log->push_back(name + " back"); }
    static Recorder* make(std::vector<std::string>* log, const std::string& name, int priority, bool swallows,
                          bool claim) {
        auto* r = new Recorder();
        r->init();
        r->autorelease();
        r->log = log;
        r->name = name;
        r->claim = claim;
        r->setTouchPriority(priority);
        r->setSwallowsTouches(swallows);
        // Listening starts last, when the log, priority and swallowing are already in place.
        r->setTouchEnabled(true);
        return r;
    }
};

// Smaller priority numbers are served first, so both layers at -10 come before "low" at 5,
// although "low" is drawn above "passes". Between equals the higher draw order wins: "declines" at
// 2, then "passes" at 0. Swallowing counts only for a touch that was claimed, so "declines" does
// not block the others.
TEST_F(InputTest, PriorityThenDrawOrderDecideWhoSeesATouch) {
    std::vector<std::string> log;
    scene->addChild(Recorder::make(&log, "low", 5, true, true), 1);
    scene->addChild(Recorder::make(&log, "passes", -10, false, true), 0);
    scene->addChild(Recorder::make(&log, "declines", -10, true, false), 2);  // same priority, drawn above
    touches().touchBegan(1, {10, 10});
    touches().touchMoved(1, {12, 10});
    touches().touchEnded(1, {12, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"declines began", "passes began", "low began", "passes moved",
                                             "low moved", "passes ended", "low ended"}));
    log.clear();
    // At -20 this layer is asked first, and it claims and swallows, so the three older layers log
    // nothing. The cancel then reaches it in place of an end.
    scene->addChild(Recorder::make(&log, "wall", -20, true, true), 3);
    touches().touchBegan(2, {10, 10});
    touches().cancelAll();
    EXPECT_EQ(log, (std::vector<std::string>{"wall began", "wall cancelled"}));
}

TEST_F(InputTest, MenuActivatesOnReleaseOverTheItemOnly) {
    int hits = 0;
    MenuItemSprite* it = item(200, 200, &hits);
    Menu* menu = Menu::create({it});
    scene->addChild(menu);
    // The item spans x 150 to 250 and y 175 to 225. So (249, 224) is just inside its corner and
    // (260, 200) is 10 points too far right; a touch that starts there never activates the item,
    // even if it is released over it.
    struct Step {
        const char* what;
        std::vector<Vec2> path;  // press, moves..., release
        int activations;
    } steps[] = {
        {"tap on the item", {{200, 200}, {200, 200}}, 1},
        {"press on the edge, release inside", {{249, 224}, {210, 190}}, 1},
        {"move off, release outside", {{200, 200}, {400, 200}, {400, 200}}, 0},
        {"move off and back", {{200, 200}, {400, 200}, {205, 205}, {205, 205}}, 1},
        {"press beside the item", {{260, 200}, {200, 200}}, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        hits = 0;
        touches().touchBegan(1, s.path.front());
        // Skips the first point (the press) and the last (the release). A path of two points sends
        // no move; the path of four sends points 1 and 2.
        for (size_t i = 1; i + 1 < s.path.size(); ++i) {
            touches().touchMoved(1, s.path[i]);
            bool over = it->containsWorldPoint(s.path[i]);
            EXPECT_EQ(it->isSelected(), over);
            EXPECT_EQ(it->getSelectedImage()->isVisible(), over);
        }
        touches().touchEnded(1, s.path.back());
        EXPECT_EQ(hits, s.activations);
        EXPECT_FALSE(it->isSelected());
        // The menu must be idle again even after a release that activated nothing, since the next
        // step reuses the same menu, item and touch id.
        EXPECT_EQ(menu->getState(), Menu::State::Waiting);
    }
}

TEST_F(InputTest, DisabledItemsHiddenMenusAndDisabledMenusIgnoreTouches) {
    int hits = 0;
    MenuItemSprite* it = item(200, 200, &hits, true);
    Menu* menu = Menu::create({it});
    scene->addChild(menu);
    it->setEnabled(false);
    EXPECT_TRUE(it->getDisabledImage()->isVisible());
    EXPECT_FALSE(it->getNormalImage()->isVisible());
    touches().touchBegan(1, {200, 200});
    touches().touchEnded(1, {200, 200});
    // Each obstacle is lifted before the next is set, so every tap is blocked by one cause alone.
    it->setEnabled(true);
    menu->setEnabled(false);
    touches().touchBegan(1, {200, 200});
    touches().touchEnded(1, {200, 200});
    menu->setEnabled(true);
    menu->setVisible(false);
    touches().touchBegan(1, {200, 200});
    touches().touchEnded(1, {200, 200});
    // The counter only grows, so one check covers all three taps. The last tap below shows that
    // the item does work once nothing blocks it.
    EXPECT_EQ(hits, 0);
    menu->setVisible(true);
    touches().touchBegan(1, {200, 200});
    touches().touchEnded(1, {200, 200});
    EXPECT_EQ(hits, 1);
}

// A key presses the front-most button that declares it and would take a tap now; nothing else.
TEST_F(InputTest, KeyPressesTheShownEnabledButtonThatDeclaresItAndNothingElse) {
    int spins = 0, stops = 0, other = 0, popup = 0;
    MenuItemSprite* spin = item(200, 200, &spins);
    MenuItemSprite* stop = item(200, 200, &stops);
    MenuItemSprite* beside = item(200, 260, &other);  // no shortcut: never pressed by a key
    spin->setShortcutKeys({key::kSpace, key::kEnter});
    stop->setShortcutKeys({key::kSpace});
    // Both buttons sit in one place and declare the space key, so visibility alone decides which
    // one answers.
    stop->setVisible(false);
    Menu* menu = Menu::create({spin, stop, beside});
    scene->addChild(menu, 1);
    Director& d = Director::instance();

    EXPECT_TRUE(d.keyDown(key::kSpace));
    EXPECT_TRUE(spin->isSelected()) << "held down: the pressed look, as under a finger";
    EXPECT_EQ(spins, 0) << "a press acts when it is let go, as a tap does";
    // The shown button declares this key too, but it is refused while space is held, and the two
    // releases below add up to a single activation.
    EXPECT_FALSE(d.keyDown(key::kEnter)) << "one key at a time";
    d.keyUp(key::kEnter);
    d.keyUp(key::kSpace);
    EXPECT_EQ(spins, 1);
    EXPECT_FALSE(d.keyDown(key::letter('q'))) << "no button declares it";

    // The shown one of two buttons in one place takes the key.
    spin->setVisible(false);
    stop->setVisible(true);
    EXPECT_TRUE(d.keyDown(key::kSpace));
    d.keyUp(key::kSpace);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(d.keyDown(key::kEnter)) << "the hidden button's key does nothing";
    d.keyUp(key::kEnter);
    // Puts the first button back as the one that answers, which the cases below rely on.
    spin->setVisible(true);
    stop->setVisible(false);

    // Off, in a menu that is off or hidden: the key does nothing, as a tap would.
    struct Case {
        const char* what;
        std::function<void(bool)> set;
    } cases[] = {
        {"button off", [&](bool on) { spin->setEnabled(on); }},
        {"menu off", [&](bool on) { menu->setEnabled(on); }},
        {"menu hidden", [&](bool on) { menu->setVisible(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(false);
        EXPECT_FALSE(d.keyDown(key::kSpace));
        d.keyUp(key::kSpace);
        c.set(true);
    }
    // Still 1 from the first press: none of the three cases got through.
    EXPECT_EQ(spins, 1);

    // A popup's button drawn above that declares the key takes it; a popup that takes every touch
    // in front of the menu leaves the button untouched, and the key acts on nothing beside it.
    MenuItemSprite* okay = item(600, 400, &popup);
    // The first button also declares this key, but the popup's menu is added at order 5 against 1,
    // so the popup's counter rises and the other stays at 1.
    okay->setShortcutKeys({key::kEnter});
    Menu* popupMenu = Menu::create({okay});
    scene->addChild(popupMenu, 5);
    d.keyDown(key::kEnter);
    d.keyUp(key::kEnter);
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(spins, 1);
    popupMenu->removeFromParent(true);
    std::vector<std::string> log;
    // One below the menus' default priority, so this layer is asked before the menu. Its log shows
    // that a key press travels as a touch, with a began and an ended.
    Recorder* wall = Recorder::make(&log, "wall", Menu::kDefaultTouchPriority - 1, true, true);
    scene->addChild(wall, 4);
    d.keyDown(key::kSpace);
    d.keyUp(key::kSpace);
    EXPECT_EQ(log, (std::vector<std::string>{"wall began", "wall ended"}));
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(other, 0);
    wall->removeFromParent(true);

    // A key held while the window loses the keyboard presses nothing.
    d.keyDown(key::kSpace);
    // Drops the held press and its pressed look, so the release that still follows activates
    // nothing. The next full press works again.
    d.cancelKeys();
    d.keyUp(key::kSpace);
    EXPECT_EQ(spins, 1);
    EXPECT_FALSE(spin->isSelected());
    d.keyDown(key::kSpace);
    d.keyUp(key::kSpace);
    EXPECT_EQ(spins, 2);
}

TEST_F(InputTest, SliderFollowsTheFingerWithinItsRange) {
    Slider* s = Slider::create(Sprite::createSolid({200, 20}, Color3B(80, 80, 80)),
                               Sprite::createSolid({200, 20}, Color3B(0, 200, 0)),
                               Sprite::createSolid({20, 30}, Color3B::white()));
    ASSERT_NE(s, nullptr);
    s->setMinimumValue(0);
    s->setMaximumValue(10);
    // Puts the bar's left end at x = 100. A touch at 150 is then (150 - 100) / 200 = 0.25 along,
    // which is 2.5 in a range of 0 to 10, and 400 is held at 10.
    s->setAnchorPoint({0, 0.5f});
    s->setPosition(100, 300);
    std::vector<float> seen;
    s->setCallback([&](Slider*, float v) { seen.push_back(v); });
    scene->addChild(s);
    touches().touchBegan(1, {150, 300});  // a quarter along
    touches().touchMoved(1, {400, 300});  // beyond the end
    touches().touchEnded(1, {400, 300});
    // One value for the press and one for the move; the release reports nothing further.
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 10.0f}));
    EXPECT_EQ(s->getValue(), 10.0f);
    // Measured from the bar's own left end, so the far end is 200 and not the scene's 300.
    EXPECT_NEAR(s->getThumb()->getPositionX(), 200, 1e-3);
    s->setValue(5);
    // 5 of 10 fills half of the 200 point bar.
    EXPECT_NEAR(s->getProgress()->getContentSize().width, 100, 1e-3);
    touches().touchBegan(1, {150, 360});  // well above the bar: not the slider's
    touches().touchEnded(1, {150, 360});
    EXPECT_EQ(s->getValue(), 5.0f);
}

// An application whose first scene holds one button at design (100, 100).
struct ButtonApp : Application {
    int presses = 0, background = 0;
    std::vector<std::string> log;
    // Read while the scene is being built, so it must be set before the driver starts.
    bool wantBack = false;
    bool launchFinished() override {
        Scene* s = Scene::create();
        MenuItemSprite* b = MenuItemSprite::create(Sprite::createSolid({80, 40}, Color3B(200, 0, 0)),
                                                   Sprite::createSolid({80, 40}, Color3B(0, 0, 200)), nullptr,
                                                   [this](Ref*) { ++presses; });
        // The scene counts y upwards and the driver counts it down from the top, so 668 here is
        // 100 there.
        b->setPosition(100, 768 - 100);
        s->addChild(Menu::create({b}));
        if (wantBack) {
            // It declines touches, so the button stays usable while this layer listens for the
            // back key.
            Recorder* r = Recorder::make(&log, "layer", 0, true, false);
            r->setBackKeyEnabled(true);
            s->addChild(r);
        }
        Director::instance().runWithScene(s);
        return true;
    }
    void enteredBackground() override { ++background; }
    void willEnterForeground() override {}
};

TEST_F(InputTest, DriverPlaysTheApplicationAtDesignCoordinates) {
    Director::instance().shutdown();
    ButtonApp app;
    drv::Driver driver;
    drv::Settings settings;
    settings.docDir = m_dir + "docs";
    settings.assetRoot = m_dir;
    settings.seed = 1234;
    settings.seedSet = true;
    // Seeds, then takes the first number. The same number after the start shows that the driver
    // seeded again with 1234 and that nothing has drawn from the generator since.
    int expected = (std::srand(1234), std::rand());
    ASSERT_TRUE(driver.start(&app, settings));
    EXPECT_EQ(std::rand(), expected);
    EXPECT_EQ(FileUtils::instance().getWritablePath(), m_dir + "docs/");
    EXPECT_EQ(FileUtils::instance().getSearchPaths(), (std::vector<std::string>{m_dir}));

    driver.step();
    EXPECT_TRUE(near(driver.pixelAt(100, 100), Color4B(200, 0, 0, 255)));  // top left, y down
    driver.press(100, 100);
    driver.step();
    EXPECT_TRUE(near(driver.pixelAt(100, 100), Color4B(0, 0, 200, 255)));  // pressed look
    driver.release(100, 100);
    driver.tap(130, 110);
    driver.tap(100, 200);  // misses
    driver.drag(100, 100, 400, 400);
    // The button covers x 60 to 140 and y 80 to 120. The press with its release and the tap at
    // (130, 110) count; the tap at (100, 200) misses and the drag lets go outside.
    EXPECT_EQ(app.presses, 2);
    ASSERT_TRUE(driver.screenshot(m_dir + "shot.png"));
    EXPECT_TRUE(std::filesystem::exists(m_dir + "shot.png"));

    driver.enterBackground();
    EXPECT_EQ(app.background, 1);
    // Nothing takes the back key: the application ends the director.
    driver.back();
    EXPECT_TRUE(Director::instance().isEndRequested());
}

TEST_F(InputTest, BackKeyGoesToTheLayersThatWantIt) {
    Director::instance().shutdown();
    ButtonApp app;
    app.wantBack = true;
    drv::Driver driver;
    ASSERT_TRUE(driver.start(&app));
    driver.back();
    EXPECT_EQ(app.log, (std::vector<std::string>{"layer back"}));
    // Unlike in the test above, a layer took the key, so the application goes on.
    EXPECT_FALSE(Director::instance().isEndRequested());
}

TEST_F(InputTest, ApplicationOwnsItsDirectorForItsWholeLife) {
    Director* before = &Director::instance();
    // Declared outside the block so that the scene can still be examined after its application is
    // gone.
    RefPtr<Scene> kept;
    {
        ButtonApp app;
        // Constructing the application is enough to make its director current, before any driver
        // starts.
        ASSERT_NE(&Director::instance(), before);
        drv::Driver driver;
        ASSERT_TRUE(driver.start(&app));
        kept = Director::instance().getRunningScene();
        ASSERT_TRUE(kept && kept->isRunning());
    }
    EXPECT_EQ(&Director::instance(), before);
    EXPECT_FALSE(kept->isRunning());  // ended with the application's director
    EXPECT_TRUE(before->isInitialized());

    // Directors made later are current while they live, in whatever order they go.
    auto a = std::make_unique<Director>();
    auto b = std::make_unique<Director>();
    EXPECT_EQ(&Director::instance(), b.get());
    a.reset();
    EXPECT_EQ(&Director::instance(), b.get());
    // The older of the two has already gone, so the current one must fall back past it to the
    // fixture's director.
    b.reset();
    EXPECT_EQ(&Director::instance(), before);
}

}  // namespace
