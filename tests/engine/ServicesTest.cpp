// File utilities (search paths, absolute paths, whole-file reads), particle emitters and the
// director's scene life cycle without transitions.
#include "EngineTestSupport.h"

#include <fstream>

using namespace eng;
using namespace enginetest;

namespace {

class ServicesTest : public EngineTest {
protected:
    // An ofstream does not create missing folders, so they are made first. The temporary stream
    // closes at the end of its statement, so the text can be read back at once.
    void write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(m_dir + rel).parent_path());
        std::ofstream(m_dir + rel) << text;
    }
};

TEST_F(ServicesTest, ResourceNamesResolveThroughTheSearchPathsInOrder) {
    // The file a.txt is in both roots with different text, which shows the order of the search;
    // b.txt is only in the second, which shows the search going on after a miss.
    write("first/ui/a.txt", "first");
    write("second/ui/a.txt", "second");
    write("second/ui/b.txt", "only second");
    FileUtils& f = FileUtils::instance();
    // One root lacks the closing slash and one has it; the expected paths have a single slash
    // either way.
    f.setSearchPaths({m_dir + "first", m_dir + "second/"});
    struct Case {
        std::string name, expected;
    } cases[] = {
        {"ui/a.txt", m_dir + "first/ui/a.txt"},
        {"ui/b.txt", m_dir + "second/ui/b.txt"},
        {"assets/ui/b.txt", m_dir + "second/ui/b.txt"},  // a root that is the assets folder itself
        {m_dir + "second/ui/a.txt", m_dir + "second/ui/a.txt"},
        {"ui/missing.txt", "ui/missing.txt"},
    };
    // An absolute path comes back as it is, even though the first root also has a ui/a.txt. A
    // missing name comes back unchanged too, so the result alone does not tell whether a file was
    // found.
    for (const Case& c : cases) EXPECT_EQ(f.fullPathForFilename(c.name), c.expected) << c.name;
    EXPECT_TRUE(f.isFileExist("ui/b.txt"));
    EXPECT_FALSE(f.isFileExist("ui/missing.txt"));
    EXPECT_FALSE(f.isFileExist("ui"));  // a folder is not a file
    std::string text;
    ASSERT_TRUE(f.getContents("ui/a.txt", text));
    EXPECT_EQ(text, "first");
    EXPECT_FALSE(f.getContents("ui/missing.txt", text));
    EXPECT_TRUE(f.getDataFromFile("ui/missing.txt").empty());

    // The path gains its closing slash, and the folder exists afterwards although the test never
    // makes it.
    f.setWritablePath(m_dir + "docs");
    EXPECT_EQ(f.getWritablePath(), m_dir + "docs/");
    EXPECT_TRUE(f.isDirectoryExist(m_dir + "docs"));
}

// Drawn at 1.5 pixels a point or more, a picture comes from the 2x art beside the 1x one when there
// is one, and shows at half its pixel size, so a 2x frame lays out in the same points; a picture
// with no 2x copy still shows at its 1x size.
TEST_F(ServicesTest, TwiceTheArtDrawsInTheSamePointsAtTwiceThePixels) {
    std::filesystem::create_directories(m_dir + "root/2x/ui");
    std::filesystem::create_directories(m_dir + "root/ui");
    ASSERT_TRUE(writeSolidPng(m_dir + "root/ui/a.png", 10, 6, {200, 0, 0, 255}));
    ASSERT_TRUE(writeSolidPng(m_dir + "root/2x/ui/a.png", 20, 12, {0, 200, 0, 255}));
    ASSERT_TRUE(writeSolidPng(m_dir + "root/ui/only1x.png", 10, 6, {0, 0, 200, 255}));
    FileUtils& f = FileUtils::instance();
    f.setSearchPaths({m_dir + "root"});
    EXPECT_EQ(f.fullPathForFilename("ui/a.png"), m_dir + "root/ui/a.png") << "1x art at 1 pixel a point";
    f.setArtScale(2.0f);
    EXPECT_EQ(f.fullPathForFilename("ui/a.png"), m_dir + "root/2x/ui/a.png");
    EXPECT_EQ(f.fullPathForFilename("assets/ui/a.png"), m_dir + "root/2x/ui/a.png");
    EXPECT_EQ(f.fullPathForFilename("ui/only1x.png"), m_dir + "root/ui/only1x.png");
    EXPECT_EQ(f.artScaleOf(m_dir + "root/2x/ui/a.png"), 2.0f);
    EXPECT_EQ(f.artScaleOf(m_dir + "root/ui/a.png"), 1.0f);

    Director& d = Director::instance();
    d.shutdown();
    ASSERT_TRUE(d.initHeadless(2048, 1536, 2.0f));
    Scene* scene = Scene::create();
    Sprite* sharp = Sprite::create("ui/a.png");
    Sprite* soft = Sprite::create("ui/only1x.png");
    ASSERT_NE(sharp, nullptr);
    ASSERT_NE(soft, nullptr);
    EXPECT_EQ(sharp->getContentSize(), Size(10, 6)) << "points, as the 1x picture";
    EXPECT_EQ(soft->getContentSize(), Size(10, 6));
    sharp->setAnchorPoint({0, 0});
    soft->setAnchorPoint({0, 0});
    sharp->setPosition(100, 700);  // its bottom edge on pixel row 1536 - 1400
    soft->setPosition(300, 700);
    scene->addChild(sharp);
    scene->addChild(soft);
    d.runWithScene(scene);
    d.drawFrame(1.0f / 60.0f);
    // Each covers 20 x 12 pixels, rows 124 to 135: 10 x 6 points at 2 pixels a point.
    struct Probe {
        int x, y;
        bool inside;
    } probes[] = {
        {200, 124, true}, {219, 135, true}, {220, 135, false}, {200, 123, false}, {200, 136, false}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(near(framePixel(p.x, p.y), Color4B(0, 200, 0, 255)), p.inside) << "the 2x picture";
        EXPECT_EQ(near(framePixel(p.x + 400, p.y), Color4B(0, 0, 200, 255)), p.inside) << "the 1x one";
    }
    f.setArtScale(1.0f);
}

// Art listed as shown enlarged comes from the 2x art at 1 pixel a point too, in the same points as its
// 1x copy, so drawn twice as large it shows the 2x pixels; unlisted art stays 1x.
TEST_F(ServicesTest, ArtShownEnlargedComesFromTheTwiceArtAtEveryScale) {
    std::filesystem::create_directories(m_dir + "root/2x/ui");
    std::filesystem::create_directories(m_dir + "root/ui");
    ASSERT_TRUE(writeSolidPng(m_dir + "root/ui/big.png", 10, 6, {200, 0, 0, 255}));
    ASSERT_TRUE(writeSolidPng(m_dir + "root/2x/ui/big.png", 20, 12, {0, 200, 0, 255}));
    ASSERT_TRUE(writeSolidPng(m_dir + "root/ui/small.png", 10, 6, {0, 0, 200, 255}));
    ASSERT_TRUE(writeSolidPng(m_dir + "root/2x/ui/small.png", 20, 12, {200, 200, 0, 255}));
    FileUtils& f = FileUtils::instance();
    f.setSearchPaths({m_dir + "root"});
    f.setArtScale(1.0f);
    f.setArt2xAlways({"assets/ui/big.png"});
    EXPECT_EQ(f.fullPathForFilename("assets/ui/big.png"), m_dir + "root/2x/ui/big.png");
    EXPECT_EQ(f.fullPathForFilename("ui/big.png"), m_dir + "root/2x/ui/big.png");
    EXPECT_EQ(f.fullPathForFilename("ui/small.png"), m_dir + "root/ui/small.png");

    Director& d = Director::instance();
    d.shutdown();
    ASSERT_TRUE(d.initHeadless(1024, 768, 1.0f));
    Scene* scene = Scene::create();
    Sprite* big = Sprite::create("assets/ui/big.png");
    Sprite* small = Sprite::create("ui/small.png");
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(big->getContentSize(), Size(10, 6)) << "points, as the 1x picture";
    EXPECT_EQ(small->getContentSize(), Size(10, 6));
    big->setAnchorPoint({0, 0});
    small->setAnchorPoint({0, 0});
    big->setScale(2.0f);
    small->setScale(2.0f);
    big->setPosition(100, 700);  // 20 x 12 pixels from pixel row 768 - 712 = 56 to 67
    small->setPosition(300, 700);
    scene->addChild(big);
    scene->addChild(small);
    d.runWithScene(scene);
    d.drawFrame(1.0f / 60.0f);
    struct Probe {
        int x, y;
        bool inside;
    } probes[] = {{100, 56, true}, {119, 67, true}, {120, 67, false}, {100, 55, false}, {100, 68, false}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(near(framePixel(p.x, p.y), Color4B(0, 200, 0, 255)), p.inside) << "the listed picture, 2x";
        EXPECT_EQ(near(framePixel(p.x + 200, p.y), Color4B(0, 0, 200, 255)), p.inside)
            << "the unlisted one, 1x";
    }
    f.setArt2xAlways({});
}

TEST_F(ServicesTest, EmittersKeepTheirRateLifeAndCap) {
    Scene* s = Scene::create();
    Director::instance().runWithScene(s);
    ParticleSystem* p = ParticleSystem::createSnow();
    ASSERT_NE(p, nullptr);
    p->setTotalParticles(30);
    p->setEmissionRate(20);
    p->setLife(1.0f);
    // With no variance every particle lives exactly 1 s, so a rate of 20 settles at 20 alive,
    // below the cap of 30.
    p->setLifeVar(0);
    p->setGravity(Vec2(0, -40));
    p->setSpeed(120);
    p->setSpeedVar(20);
    p->setStartSpin(-360);
    p->setStartSpinVar(720);
    p->setStartColor(Color4F(1, 1, 1, 1));
    p->setEndColor(Color4F(1, 1, 1, 1));
    s->addChild(p);
    frames(25, 0.02f);  // 0.5 s: ten emitted, none expired
    EXPECT_NEAR(p->getParticleCount(), 10, 1);
    frames(100, 0.02f);  // long past one life: births and deaths balance at rate x life
    EXPECT_NEAR(p->getParticleCount(), 20, 1);
    p->setEmissionRate(200);
    // 0.2 s at 200 a second would add up to 40 particles, but only about ten places are free.
    frames(10, 0.02f);
    EXPECT_EQ(p->getParticleCount(), 30);  // never above the total
    p->stopSystem();
    // 1.2 s outlasts the life of 1 s, so even the last particle born before the stop has expired.
    frames(60, 0.02f);
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_FALSE(p->isActive());
    // The rain preset is a different weather: faster drops.
    ParticleSystem* rain = ParticleSystem::createRain();
    EXPECT_GT(rain->getSpeed(), ParticleSystem::createSnow()->getSpeed());
}

// Records its life cycle.
struct LifeScene : Scene {
    // Borrowed from the test, and must outlive the scene's last onExit.
    std::vector<std::string>* log = nullptr;
    std::string name;
    // The log is set only after init, so it must be in place before the director enters the scene,
    // as the callbacks use it unchecked.
    static LifeScene* make(std::vector<std::string>* log, const std::string& name) {
        auto* s = new LifeScene();
        s->init();
        s->autorelease();
        s->log = log;
        s->name = name;
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        log->push_back(name + " enter");
    }
    void onEnterTransitionDidFinish() override { log->push_back(name + " shown"); }
    void onExit() override {
        Scene::onExit();
        log->push_back(name + " exit");
    }
};

TEST_F(ServicesTest, ReplacingTheSceneTakesEffectOnTheNextFrame) {
    std::vector<std::string> log;
    Director& d = Director::instance();
    d.runWithScene(LifeScene::make(&log, "a"));
    LifeScene* b = LifeScene::make(&log, "b");
    d.replaceScene(b);
    // The request is only noted here; the swap happens in the next frame.
    EXPECT_NE(d.getRunningScene(), b);
    frames(1);
    EXPECT_EQ(d.getRunningScene(), b);
    // The old scene leaves before the new one enters, and without a transition "shown" follows
    // "enter" directly.
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a shown", "a exit", "b enter", "b shown"}));
    EXPECT_EQ(d.getWinSize(), Size(1024, 768));
    EXPECT_EQ(d.getWinSizeInPixels(), Size(1024, 768));
    d.stopAnimation();
    unsigned before = d.getTotalFrames();
    frames(5);
    EXPECT_EQ(d.getTotalFrames(), before);
    d.startAnimation();
    frames(5);
    // Exactly five more: frames asked for while stopped are not made up later.
    EXPECT_EQ(d.getTotalFrames(), before + 5);
    // Has to happen while the log is still alive, since leaving the scene writes to it.
    d.shutdown();  // the running scene is left at the end
    EXPECT_EQ(log.back(), "b exit");
}

}  // namespace
