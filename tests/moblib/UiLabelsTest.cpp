// CMobShadowLabelBMFont and CMobTickerTape.
#include <gtest/gtest.h>

#include <memory>

#include "UiTestSupport.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "moblib/ui/MobTickerTape.h"

namespace {

using uitest::EngineScene;
using uitest::Fixture;

// The expected offsets fit 1 - 2 * scale on both axes: scale 1.5 gives -2, and 0.5 gives 0, which
// puts the shadow right under the text.
TEST(UiShadowLabel, ShadowOffsetFollowsThePositionFactors) {
    EngineScene engine;
    const float table[][2] = {{1.0f, -1.0f}, {2.0f, -3.0f}, {1.5f, -2.0f}, {0.5f, 0.0f}};
    for (const auto& row : table) {
        uitest::SavedMetrics::SetScale(row[0], row[0]);
        CMobShadowLabelBMFont* pLabel = CMobShadowLabelBMFont::create("Hi", Fixture("ui_font.fnt").c_str());
        ASSERT_NE(pLabel, nullptr);
        EXPECT_EQ(pLabel->getShadowLabel()->getPosition(), eng::Vec2(row[1], row[1])) << row[0];
        EXPECT_EQ(pLabel->getLabel()->getPosition(), eng::Vec2(0, 0));
    }
}

TEST(UiShadowLabel, ColoursLayersAndSetters) {
    EngineScene engine;
    CMobShadowLabelBMFont* pLabel = CMobShadowLabelBMFont::create("Hi", Fixture("ui_font.fnt").c_str());
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->getLabel()->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(pLabel->getShadowLabel()->getColor(), eng::Color3B(0, 0, 0));
    // The lower order draws the shadow first, so the text covers it where they overlap.
    EXPECT_EQ(pLabel->getShadowLabel()->getZOrder(), 1);
    EXPECT_EQ(pLabel->getLabel()->getZOrder(), 2);

    // Colour belongs to the text alone, and the shadow has its own setter. Text, alignment and
    // anchor, set further down, go to both labels to keep them matched.
    pLabel->setColor(eng::Color3B(1, 2, 3));
    EXPECT_EQ(pLabel->getLabel()->getColor(), eng::Color3B(1, 2, 3));
    EXPECT_EQ(pLabel->getShadowLabel()->getColor(), eng::Color3B(0, 0, 0));
    pLabel->setShadowColor(eng::Color3B(9, 9, 9));
    EXPECT_EQ(pLabel->getShadowLabel()->getColor(), eng::Color3B(9, 9, 9));
    pLabel->setShadowOffset(eng::Vec2(4, -5));
    EXPECT_EQ(pLabel->getShadowLabel()->getPosition(), eng::Vec2(4, -5));

    pLabel->setString("Good luck");
    EXPECT_EQ(pLabel->getLabel()->getString(), "Good luck");
    EXPECT_EQ(pLabel->getShadowLabel()->getString(), "Good luck");
    pLabel->setAlignment(eng::TextAlignment::Right);
    EXPECT_EQ(pLabel->getLabel()->getAlignment(), eng::TextAlignment::Right);
    EXPECT_EQ(pLabel->getShadowLabel()->getAlignment(), eng::TextAlignment::Right);
    pLabel->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    EXPECT_EQ(pLabel->getShadowLabel()->getAnchorPoint(), eng::Vec2(0.5f, 1.0f));

    // Null text, a null font and an unreadable font each give no label. Empty text is allowed, and
    // the ticker fixture below starts with it.
    EXPECT_EQ(CMobShadowLabelBMFont::create(nullptr, Fixture("ui_font.fnt").c_str()), nullptr);
    EXPECT_EQ(CMobShadowLabelBMFont::create("Hi", nullptr), nullptr);
    EXPECT_EQ(CMobShadowLabelBMFont::create("Hi", Fixture("ui_no_such.fnt").c_str()), nullptr);
}

// 1/16 s frames: every time in the checks below is a whole number of frames.
constexpr float kFrame = 1.0f / 16.0f;
int Frames(double seconds) {
    return static_cast<int>(seconds * 16.0 + 0.5);
}

// The tape is not in the scene and has to be polled. It is declared after the engine, so it is
// destroyed first, while the label it uses still exists.
struct TickerFixture {
    EngineScene engine;
    CMobShadowLabelBMFont* pLabel = nullptr;
    std::unique_ptr<CMobTickerTape> pTape;
    TickerFixture() {
        pLabel = CMobShadowLabelBMFont::create("", Fixture("ui_font.fnt").c_str());
        engine.scene()->addChild(pLabel);
        pTape.reset(CMobTickerTape::create(pLabel));
    }
    // Runs frames up to `seconds` after the pass started, polling like the lobby.
    double m_fNow = 0.0;
    // Takes a time since the start, not a duration: after RunTo(2.0), RunTo(4.0) runs 32 more
    // frames. Each frame advances the action first and then polls the tape, which is when a
    // finished pass can be restarted.
    void RunTo(double seconds) {
        for (int n = Frames(seconds) - Frames(m_fNow); n > 0; --n) {
            engine.Step(kFrame);
            pTape->UpdateTickerTape();
        }
        m_fNow = seconds;
    }
};

TEST(UiTickerTape, ScrollsInRestsScrollsOutAndComesBack) {
    TickerFixture f;
    f.pTape->LoadTickerTape("Big win!");
    EXPECT_TRUE(f.pLabel->isVisible());
    EXPECT_EQ(f.pLabel->getLabel()->getString(), "Big win!");
    // Design y 620 is engine y 148; x runs 1536 -> 512 (4 s), rests 2.6 s,
    // 512 -> -511 (4 s; design -512 rounds toward zero), waits 0.8 s, and
    // starts again at 1536.
    struct Point {
        double t;
        float x;
    };
    // The scroll out starts at 6.6 s, so at 8.5 s it has run 1.9 of its 4 s and covered 1023 * 1.9
    // / 4, about 486 units.
    const Point points[] = {
        {0.0, 1536},    {2.0, 1024},   {4.0, 512}, {6.5, 512}, {8.5, 512 - 1023 * 1.9f / 4},
        {10.625, -511}, {11.375, -511}};
    for (const Point& p : points) {
        f.RunTo(p.t);
        EXPECT_NEAR(f.pLabel->getPositionX(), p.x, 0.01) << p.t;
        EXPECT_EQ(f.pLabel->getPositionY(), 148.0f) << p.t;
    }
    ASSERT_NE(f.pTape->GetAction(), nullptr);
    // A pass lasts 4 + 2.6 + 4 + 0.8 = 11.4 s, so at 11.375 s it is still waiting at the left end.
    EXPECT_FALSE(f.pTape->GetAction()->isDone());
    f.RunTo(11.4375);  // the pass is over: a new one starts from the right
    EXPECT_EQ(f.pLabel->getPositionX(), 1536.0f);
    // The second pass counts from the frame that restarted it, so two seconds later it is halfway
    // from 1536 to 512.
    f.RunTo(11.4375 + 2.0);
    EXPECT_NEAR(f.pLabel->getPositionX(), 1024.0f, 0.01);
}

TEST(UiTickerTape, NewTextRestartsAndNoTextHides) {
    TickerFixture f;
    // The values are design units: y 100 becomes engine y 768 - 100 = 668, and x runs from 1000 to
    // 500 in 4 s, or 125 units a second.
    f.pTape->SetScrollPositions(100, 1000, 500, 0);
    f.pTape->LoadTickerTape("One");
    f.RunTo(3.0);
    // Three seconds should bring the label to 625. The check makes sure it is well under way
    // before the text is replaced.
    ASSERT_LT(f.pLabel->getPositionX(), 700.0f);

    f.pTape->LoadTickerTape("Two");
    EXPECT_STREQ(f.pTape->GetText(), "Two");
    // New text does not carry on from the old place; the label is back at the start before any
    // frame has run.
    EXPECT_EQ(f.pLabel->getPosition(), eng::Vec2(1000, 668));
    f.RunTo(4.0);  // one second into the new pass only
    EXPECT_NEAR(f.pLabel->getPositionX(), 875.0f, 0.01);

    f.pTape->LoadTickerTape(nullptr);
    EXPECT_FALSE(f.pLabel->isVisible());
    EXPECT_EQ(f.pTape->GetAction(), nullptr);
    EXPECT_EQ(f.pTape->GetText(), nullptr);
    const eng::Vec2 rest = f.pLabel->getPosition();
    // Sixteen more seconds of polling is longer than a whole pass, so a tape that restarted
    // without text would have moved the label.
    f.RunTo(20.0);
    EXPECT_EQ(f.pLabel->getPosition(), rest);
}

}  // namespace
