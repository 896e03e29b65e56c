// The 30 transition kinds: each is an animation over its duration that draws both scenes and
// ends by running the incoming one; mirror pairs draw mirrored pictures.
#include "EngineTestSupport.h"

#include <limits>

using namespace eng;
using namespace enginetest;

namespace {

// A full-window scene of one colour that counts its life-cycle calls.
struct ColourScene : Scene {
    int entered = 0, finished = 0, exited = 0;
    static ColourScene* make(Color3B c) {
        auto* s = new ColourScene();
        s->init();
        s->autorelease();
        Sprite* fill = Sprite::createSolid(Director::instance().getWinSize(), c);
        fill->setAnchorPoint({0, 0});
        s->addChild(fill);
        // A marker in the top-left quarter makes the pictures asymmetric.
        Sprite* mark = Sprite::createSolid({200, 150}, Color3B(c.r / 2, c.g / 2, c.b / 2));
        mark->setAnchorPoint({0, 0});
        mark->setPosition(60, 500);
        s->addChild(mark);
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        ++entered;
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        ++finished;
    }
    void onExit() override {
        Scene::onExit();
        ++exited;
    }
};

// Sample columns and rows placed symmetrically about the window's centre lines.
std::vector<int> symmetricSamples(int size) {
    std::vector<int> v;
    for (int p = 8; p < size / 2; p += 16) v.push_back(p);
    for (int i = static_cast<int>(v.size()) - 1; i >= 0; --i)
        v.push_back(size - 1 - v[static_cast<size_t>(i)]);
    return v;
}

// Which scene the sample grid shows, optionally read at mirrored places: 1 incoming (blue),
// 0 outgoing (red), -1 neither.
std::vector<int> sampleScenes(bool mirrorX = false, bool mirrorY = false) {
    std::vector<int> out;
    for (int y : symmetricSamples(768))
        for (int x : symmetricSamples(1024)) {
            Color4B c = framePixel(mirrorX ? 1023 - x : x, mirrorY ? 767 - y : y);
            out.push_back(c.b > 30 && c.b > 2 * c.r ? 1 : (c.r > 30 && c.r > 2 * c.b ? 0 : -1));
        }
    return out;
}

class TransitionTest : public EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        keepOut.reset();
        keepIn.reset();
    }
    ColourScene* out = nullptr;
    ColourScene* in = nullptr;
    RefPtr<ColourScene> keepOut, keepIn;  // the test looks at both after the change
    TransitionScene* start(int kind, float duration) {
        out = ColourScene::make(Color3B(255, 0, 0));
        keepOut = out;
        Director::instance().runWithScene(out);
        frames(1);
        in = ColourScene::make(Color3B(0, 0, 255));
        keepIn = in;
        TransitionScene* t = TransitionScene::create(kind, duration, in);
        Director::instance().replaceScene(t);
        return t;
    }
};

TEST_F(TransitionTest, EveryKindAnimatesBothScenesAndEndsOnTheIncomingOne) {
    for (int kind = 0; kind < TransitionScene::kKindCount; ++kind) {
        SCOPED_TRACE(kind);
        TransitionScene* t = start(kind, 0.3f);
        ASSERT_NE(t, nullptr);
        bool sawOut = false, sawIn = false, sawBothAtOnce = false;
        for (int f = 0; f < 14; ++f) {  // 0.28 s
            frames(1, 0.02f);
            ASSERT_EQ(Director::instance().getRunningScene(), t);
            auto s = sampleScenes();
            bool o = std::count(s.begin(), s.end(), 0) > 0, i = std::count(s.begin(), s.end(), 1) > 0;
            sawOut |= o;
            sawIn |= i;
            sawBothAtOnce |= o && i;
        }
        EXPECT_TRUE(sawOut);
        EXPECT_TRUE(sawIn);
        if (kind != 0 && kind < 6) {
            EXPECT_TRUE(sawBothAtOnce);
        }
        EXPECT_EQ(in->entered, 1);
        EXPECT_EQ(in->finished, 0);
        EXPECT_EQ(out->exited, 0);
        frames(2, 0.02f);  // 0.3 s reached, the change lands on the next frame
        EXPECT_EQ(Director::instance().getRunningScene(), in);
        EXPECT_EQ(in->entered, 1);
        EXPECT_EQ(in->finished, 1);
        EXPECT_EQ(out->exited, 1);
        auto s = sampleScenes();
        EXPECT_EQ(std::count(s.begin(), s.end(), 0), 0);
        EXPECT_TRUE(Director::instance().getTouchDispatcher().isEnabled());
        Director::instance().shutdown();
        ASSERT_TRUE(Director::instance().initHeadless(1024, 768));
    }
}

TEST_F(TransitionTest, MirrorPairsDrawMirroredPictures) {
    struct Pair {
        int a, b;
        bool mirrorX, mirrorY;
    } pairs[] = {{1, 2, true, true},    {3, 4, false, true},   {12, 13, true, false}, {14, 15, false, true},
                 {16, 17, true, false}, {18, 19, false, true}, {23, 24, true, false}, {27, 28, true, false}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::to_string(p.a) + "/" + std::to_string(p.b));
        std::vector<int> first, second;
        for (int k : {p.a, p.b}) {
            start(k, 1.0f);
            frames(12, 0.03f);  // 0.36 s in
            // Only which scene shows counts here (the marker squares are not mirrored).
            (k == p.a ? first : second) = k == p.a ? sampleScenes() : sampleScenes(p.mirrorX, p.mirrorY);
            Director::instance().shutdown();
            ASSERT_TRUE(Director::instance().initHeadless(1024, 768));
        }
        ASSERT_EQ(first.size(), second.size());
        size_t differ = 0, mixed = 0;
        for (size_t i = 0; i < first.size(); ++i) {
            differ += first[i] != second[i];
            mixed += first[i] == 1;
        }
        EXPECT_GT(mixed, 0u);
        EXPECT_LT(mixed, first.size());
        // Edges fall on whole pixels, so samples next to an edge may disagree.
        EXPECT_LE(differ, first.size() / 25);
    }
}

TEST_F(TransitionTest, MirrorTableSwapsThePairsAndSendsUnknownKindsToTheFade) {
    const int mirror[kTransitionKindCount] = {0,  2,  1,  4,  3,  5,  6,  7,  8,  9,  10, 11, 13, 12, 15,
                                              14, 17, 16, 19, 18, 20, 21, 22, 24, 23, 26, 25, 28, 27, 29};
    for (int kind = 0; kind < kTransitionKindCount; ++kind)
        EXPECT_EQ(TransitionMirror(kind), mirror[kind]) << kind;
    for (int kind : {-1, 30, 31, 1000, std::numeric_limits<int>::min()})
        EXPECT_EQ(TransitionMirror(kind), 0) << kind;
}

TEST_F(TransitionTest, FadeToSceneRunsKindZeroOfTheGivenLength) {
    out = ColourScene::make(Color3B(255, 0, 0));
    keepOut = out;
    Director::instance().runWithScene(out);
    frames(1);
    EXPECT_FALSE(FadeToScene(nullptr, 0.2f));
    EXPECT_EQ(Director::instance().getNextScene(), nullptr);

    in = ColourScene::make(Color3B(0, 0, 255));
    keepIn = in;
    ASSERT_TRUE(FadeToScene(in, 0.2f));
    frames(1, 0.05f);
    auto* fade = dynamic_cast<TransitionScene*>(Director::instance().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getKind(), static_cast<int>(TransitionKind::Fade));
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.2f);
    frames(1, 0.05f);  // a quarter through: the old scene half dark
    EXPECT_TRUE(near(framePixel(900, 100), Color4B(128, 0, 0, 255)));
    frames(3, 0.05f);
    EXPECT_EQ(Director::instance().getRunningScene(), in);
    EXPECT_EQ(in->finished, 1);
}

// Counts its own frame updates and, at the `fireAt`-th, asks for `next` (through a transition
// of 1 s when `viaTransition`), noting whether `watched` had already finished at that moment.
struct Requester : Node {
    int updates = 0, fireAt = 0;
    bool viaTransition = false, fired = false, watchedWasFinished = false;
    TransitionScene* watched = nullptr;
    Scene* next = nullptr;
    static Requester* make(int fireAt, bool viaTransition, Scene* next) {
        auto* r = new Requester();
        r->autorelease();
        r->fireAt = fireAt;
        r->viaTransition = viaTransition;
        r->next = next;
        r->scheduleUpdate();  // the scheduler keeps targets in the order they first scheduled
        return r;
    }
    void update(float) override {
        if (++updates != fireAt) return;
        fired = true;
        watchedWasFinished = watched->isFinished();
        Director::instance().replaceScene(viaTransition ? TransitionScene::create(12, 1.0f, next) : next);
    }
};

TEST_F(TransitionTest, LatestRequestWinsOverTheTransitionsOwnHandOver) {
    struct Case {
        const char* what;
        float duration, dt;
        bool requesterFirst;  // its update runs before the transition's in a frame
        int fireFrame;        // frame of the request, counted from the transition's first update
        bool viaTransition;
    };
    const float d1 = 0.5f, dt1 = 0.03f, d2 = 0.3f, dt2 = 0.07f;  // 16.7 and 4.3 frames long
    const int end1 = 17, end2 = 5;
    const Case cases[] = {
        {"request before the hand-over, same frame", d1, dt1, true, end1, true},
        {"request after the hand-over, same frame", d1, dt1, false, end1, true},
        {"plain scene, before the hand-over, same frame", d1, dt1, true, end1, false},
        {"plain scene, after the hand-over, same frame", d1, dt1, false, end1, false},
        {"other frame times, before", d2, dt2, true, end2, true},
        {"other frame times, after", d2, dt2, false, end2, false},
        {"request half way through the transition", d1, dt1, true, 8, true},
    };
    Director& director = Director::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int end = c.duration == d1 ? end1 : end2;
        const int late = 3;  // frames of the transition before a late requester joins
        ColourScene* third = ColourScene::make(Color3B(0, 255, 0));
        RefPtr<ColourScene> keepThird = third;
        RefPtr<Requester> requester;
        auto addRequester = [&](int fireAt) {
            requester = Requester::make(fireAt, c.viaTransition, third);
            in->addChild(requester.get());
        };

        out = ColourScene::make(Color3B(255, 0, 0));
        keepOut = out;
        director.runWithScene(out);
        frames(1, c.dt);
        in = ColourScene::make(Color3B(0, 0, 255));
        keepIn = in;
        if (c.requesterFirst) addRequester(c.fireFrame);
        TransitionScene* t = TransitionScene::create(0, c.duration, in);
        RefPtr<TransitionScene> keepT = t;  // looked at after it has been replaced
        director.replaceScene(t);
        frames(1, c.dt);  // the transition begins; its updates start with the next frame
        ASSERT_EQ(director.getRunningScene(), t);
        if (!c.requesterFirst) {
            frames(late, c.dt);
            addRequester(c.fireFrame - late);
        }
        requester->watched = t;
        frames(c.fireFrame - 1 - (c.requesterFirst ? 0 : late), c.dt);
        EXPECT_FALSE(requester->fired);
        EXPECT_EQ(t->isFinished(), c.fireFrame - 1 >= end);
        frames(1, c.dt);  // the frame of the request
        ASSERT_TRUE(requester->fired);
        EXPECT_EQ(t->isFinished(), c.fireFrame >= end);
        if (c.fireFrame == end) {
            EXPECT_EQ(requester->watchedWasFinished, !c.requesterFirst);
        }

        // The request stands: the running scene is what was asked for, never the hand-over.
        if (c.viaTransition) {
            auto* t2 = dynamic_cast<TransitionScene*>(director.getRunningScene());
            ASSERT_NE(t2, nullptr);
            EXPECT_NE(t2, t);
            EXPECT_EQ(t2->getInScene(), third);
            frames(end + 2, c.dt);  // past the first transition's own end
            EXPECT_EQ(director.getRunningScene(), t2);
            frames(static_cast<int>(1.0f / c.dt) + 2, c.dt);
        }
        EXPECT_EQ(director.getRunningScene(), third);
        EXPECT_EQ(third->entered, 1);
        EXPECT_EQ(third->finished, 1);
        EXPECT_EQ(in->entered, 1);
        EXPECT_EQ(in->exited, 1);
        EXPECT_EQ(out->exited, 1);
        director.shutdown();
        ASSERT_TRUE(director.initHeadless(1024, 768));
    }
}

TEST_F(TransitionTest, UnknownKindsAndMissingScenesMakeNoTransition) {
    EXPECT_EQ(TransitionScene::create(30, 0.3f, Scene::create()), nullptr);
    EXPECT_EQ(TransitionScene::create(-1, 0.3f, Scene::create()), nullptr);
    EXPECT_EQ(TransitionScene::create(0, 0.3f, nullptr), nullptr);
}

TEST_F(TransitionTest, TouchesWaitUntilTheTransitionEnds) {
    start(12, 0.2f);
    int hits = 0;
    MenuItemSprite* b = MenuItemSprite::create(Sprite::createSolid({100, 100}, Color3B::white()), nullptr,
                                               nullptr, [&](Ref*) { ++hits; });
    b->setPosition(512, 384);
    in->addChild(Menu::create({b}));
    frames(2, 0.02f);
    TouchDispatcher& td = Director::instance().getTouchDispatcher();
    td.touchBegan(1, {512, 384});
    td.touchEnded(1, {512, 384});
    EXPECT_EQ(hits, 0);
    frames(10, 0.02f);
    ASSERT_EQ(Director::instance().getRunningScene(), in);
    td.touchBegan(1, {512, 384});
    td.touchEnded(1, {512, 384});
    EXPECT_EQ(hits, 1);
}

}  // namespace
