// CMobReels on the engine: creation, the grid, the per-reel state machine and
// its timings, early and instant stops, the strip restore, and what a frame
// draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "UiTestSupport.h"
#include "moblib/reels/MobReels.h"
#include "moblib/reels/MobSymbolHighlight.h"
#include "moblib/sprites/MobSpriteSheet.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/Texture.h"
#include "slot/LSMathModel.h"

namespace {

using uitest::EngineScene;

// Steps one sixtieth of a second long. A reel speed of 80 is 2400 px/s, so a spinning reel moves
// 40 px in one such step; many expected counts below rest on that figure.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kH = 170;  // symbol height
// Strip lengths in positions, which the tests use to wrap stops and to size offsets. They must
// match the strips of the set that Machine selects: 23 positions at 170 px make a strip 3910 px
// high.
constexpr int kLengths[5] = {23, 43, 45, 23, 45};

// A distinct solid colour per symbol, none of them black like the cleared frame.
eng::Color4B SymbolColour(int s) {
    // Symbols count from 1, so entry 0 is a filler. The index is not checked and must lie between
    // 0 and 15.
    static const eng::Color4B kColours[16] = {
        {0, 0, 0, 255},      {255, 0, 0, 255},   {0, 255, 0, 255},     {0, 0, 255, 255},
        {255, 255, 0, 255},  {255, 0, 255, 255}, {0, 255, 255, 255},   {255, 128, 0, 255},
        {128, 0, 255, 255},  {0, 128, 64, 255},  {255, 255, 255, 255}, {128, 128, 0, 255},
        {64, 160, 255, 255}, {200, 90, 90, 255}, {90, 200, 90, 255},   {160, 160, 160, 255},
    };
    return kColours[s];
}

// A sheet records each draw: the frame on show, where and how large.
class CTracedSheet : public CMobSpriteSheet {
public:
    // One symbol node serves several cells, so its position and scale are only meaningful at the
    // moment of drawing. They are copied here before the node moves on to the next cell.
    struct Draw {
        int nFrame;
        eng::Vec2 position;
        float fScaleX, fScaleY;
    };
    // Grows with each draw until a test clears it. A test that counts draws has to clear it just
    // before the frame it measures.
    std::vector<Draw> draws;
    // Records first, then hands over to the base class, so the symbol still reaches the frame and
    // pixel checks work as well.
    void draw(eng::Renderer& renderer) override {
        draws.push_back({m_nCurrentFrame, getPosition(), getScaleX(), getScaleY()});
        CMobSpriteSheet::draw(renderer);
    }
};

// A 100 x 100 square of one colour; with nFrames > 1 a sheet of that many frames.
CTracedSheet* MakeSymbol(eng::Color4B colour, int nFrames = 1) {
    const int nSide = 100;
    // Four bytes per pixel in one row of squares: three frames give a 300 x 100 image of 120000
    // bytes.
    std::vector<uint8_t> px(static_cast<size_t>(nSide * nFrames * nSide * 4));
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = colour.r;
        px[i + 1] = colour.g;
        px[i + 2] = colour.b;
        // Alpha is forced to opaque, so any dimming seen in a picture comes from the reels and not
        // from the symbol.
        px[i + 3] = 255;
    }
    eng::Texture* pTexture = eng::Texture::createWithRGBA(nSide * nFrames, nSide, px.data());
    // Frame f is cut at x = 100 f. The frames share one colour, so pixels cannot tell them apart;
    // tests read the recorded frame number instead.
    CMobSpriteSheet::FrameList frames;
    for (int f = 0; f < nFrames; ++f)
        frames.emplace_back(eng::SpriteFrame::create(pTexture, eng::Rect(static_cast<float>(f * nSide), 0,
                                                                         static_cast<float>(nSide),
                                                                         static_cast<float>(nSide))));
    // The sheet belongs to the autorelease pool until something retains it. It has to gain a
    // parent before the pool is next drained.
    CTracedSheet* pSheet = eng::createAutoreleased<CTracedSheet>();
    pSheet->addFrames(frames);
    return pSheet;
}

// This machine's reels on the 92 % set, with generated symbols at scale 1.
struct Machine {
    // Members are destroyed in reverse order, so the engine and its scene go before the symbols
    // and the model that the reels were given. Keep these two declared ahead of the engine.
    CLSMathModel model;
    sSymbolInfo symbols[LS_NUM_SYMBOL_SLOTS] = {};
    EngineScene engine;
    // Owned by the scene, not by this struct. It stays null when creation is refused.
    CMobReels* pReels = nullptr;

    // With bDraw false the state machine runs without a picture. The default nSequenceSymbol of 0
    // matches no symbol, so each one gets a single frame.
    explicit Machine(bool bDraw = false, int nSequenceSymbol = 0) : engine(bDraw) {
        // The win counters are global and outlive a machine. Clearing the 7 x 6 table as one flat
        // run starts each cell with its plain look, whatever an earlier test in the same process
        // left there.
        std::fill(&MobLib::g_nSymbolGridWinFrame[0][0], &MobLib::g_nSymbolGridWinFrame[0][0] + 7 * 6, 0);
        model.SetRTP(92);
        for (int s = 1; s <= 15; ++s) {
            // Symbols 1 to 11 take their own table entry and 12 to 15 borrow the first one. Scale,
            // highlight style and animation are then overwritten, so the expected sizes and looks
            // depend only on this test code.
            symbols[s - 1] = g_sTT_SymbolInfo[s <= 11 ? s - 1 : 0];
            symbols[s - 1].fScale = 1.0f;
            symbols[s - 1].nHighlightStyle = 0;
            symbols[s - 1].pAnimation = MakeSymbol(SymbolColour(s), s == nSequenceSymbol ? 3 : 1);
        }
        // Five reels by three rows, the first cell centred at (148, 172) from the top left, cells
        // 184 wide and 170 high, speed -80. Reel 0 spins for 1.1 s and each further reel 0.23 s
        // longer.
        pReels = CMobReels::createWithSymbols(&model, symbols, 5, 3, 148, 172, 184, 170, -80, 1.1f, 0.23f);
        if (!pReels) return;
        // The node is 768 high and hangs from its top edge at y = 768, so its own origin falls on
        // the scene's. Positions inside the reels can then be read as scene positions.
        pReels->setAnchorPoint({0, 1});
        pReels->setPosition(0, 768);
        engine.scene()->addChild(pReels, 100);
    }
    ~Machine() {
        // What the test made goes now, while the director that holds it still runs.
        eng::AutoreleasePool::instance().drain();
        std::fill(&MobLib::g_nSymbolGridWinFrame[0][0], &MobLib::g_nSymbolGridWinFrame[0][0] + 7 * 6, 0);
    }
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;
    // A reference to the live record: values read through it change with the next step, so a test
    // that compares before and after must copy them.
    const sMobReelRecord& Reel(int i) const { return *pReels->GetReel(i); }
    // The model's own strip, not the live table in MobLib that the reels show. Tests alter the
    // live table and use this one as the reference for what a restore must bring back.
    const int32_t* Strip(int i) const { return model.GetActiveReelData()->nStrip[i]; }
    // The cast holds because the constructor puts nothing but traced sheets in these slots.
    // Symbols count from 1 and slots from 0.
    CTracedSheet* Anim(int s) const { return static_cast<CTracedSheet*>(symbols[s - 1].pAnimation); }
    // Stops 3, 7, 11, 15 and 19: inside every strip.
    void StartAll(bool bInstant = false, int nFirstStop = 3) {
        // The staggered stops give each reel its own expected result, so a stop written to the
        // wrong reel shows up.
        for (int i = 0; i < 5; ++i) pReels->StartReel(i, nFirstStop + 4 * i, bInstant);
    }
};

// Seconds at which each reel entered each state, stepped by whole frames.
struct StateTimes {
    float fEnter[5][5] = {};  // [reel][state], -1 never
};

// Steps until the reels report that they have stopped, or nMaxFrames is reached, so a stuck reel
// ends in a failed check and not in an endless loop. Pass fStartTime when frames have already run,
// to keep the times on the caller's clock.
StateTimes RunUntilStopped(Machine& m, float dt, float fStartTime = 0.0f, int nMaxFrames = 600) {
    StateTimes times;
    // Must be filled with -1, since 0 could be taken for a real time.
    for (auto& reel : times.fEnter) std::fill(std::begin(reel), std::end(reel), -1.0f);
    int nLast[5];
    // The state a reel is in at the call counts as known, so its entry time stays -1. Only changes
    // seen from here on are recorded.
    for (int i = 0; i < 5; ++i) nLast[i] = m.Reel(i).nState;
    for (int f = 1; f <= nMaxFrames && !m.pReels->AreAllReelStopped(); ++f) {
        m.engine.Step(dt);
        for (int i = 0; i < 5; ++i) {
            const int s = m.Reel(i).nState;
            // States are sampled after each step, so a time is the end of the frame in which the
            // change happened and can be late by up to one dt. Checks on these times allow for
            // that.
            if (s != nLast[i]) times.fEnter[i][s] = fStartTime + static_cast<float>(f) * dt;
            nLast[i] = s;
        }
    }
    return times;
}

// The latest headless frame, read back.
struct Picture {
    // Keeps the texture alive for as long as the picture is used. It is null when the frame could
    // not be saved.
    eng::RefPtr<eng::Texture> pTexture;
    eng::Color4B At(int x, int y) const {
        // Without a texture this gives a colour that no symbol has, so an exact comparison with a
        // symbol colour fails and does not crash.
        return pTexture ? pTexture->pixelAt(x, y) : eng::Color4B(1, 2, 3, 4);
    }
};

Picture Shoot() {
    // Tests run side by side as separate processes: one file each.
    const std::string path = testing::TempDir() + "reels_" +
                             testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                             std::to_string(getpid()) + ".png";
    Picture picture;
    // Goes through a file because that is how the director hands out a frame. The file is removed
    // straight after loading, also when saving failed.
    if (eng::Director::instance().saveScreenshot(path)) picture.pTexture = eng::Texture::createWithFile(path);
    std::remove(path.c_str());
    return picture;
}

TEST(Reels, CreationFillsTheRecordsStripsAndGrids) {
    // These globals are set to the wrong values before the machine exists. The checks below then
    // prove that creation resets them, and do not pass merely because of their starting values.
    MobLib::g_bReplaceReel[2] = true;
    MobLib::g_bSymbolGridVisible[1][1] = false;
    MobLib::g_bSymbolCoverVisible[3][2] = true;
    Machine m;
    ASSERT_NE(m.pReels, nullptr);
    EXPECT_EQ(m.pReels->GetNumReels(), 5);
    EXPECT_EQ(m.pReels->GetNumRows(), 3);
    EXPECT_EQ(m.pReels->GetNumSymbols(), 15);
    EXPECT_EQ(m.pReels->getContentSize(), eng::Size(1024, 768));
    // The base duration plus 0.23 s per reel: reel 4 gets 1.1 + 4 x 0.23 = 2.02 s.
    const float kDurations[5] = {1.1f, 1.33f, 1.56f, 1.79f, 2.02f};
    for (int i = 0; i < 5; ++i) {
        const sMobReelRecord& reel = m.Reel(i);
        EXPECT_EQ(reel.nIndex, i);
        EXPECT_EQ(reel.nSpeed, -80);
        EXPECT_EQ(reel.nDirection, -1);
        EXPECT_EQ(reel.nSpinSpeed, 80);
        EXPECT_NEAR(reel.fSpinDuration, kDurations[i], 1e-5f) << i;
        EXPECT_NEAR(reel.fStartDelay, 0.1f * static_cast<float>(i), 1e-6f);
        EXPECT_EQ(reel.nX, 148 + 184 * i);
        EXPECT_EQ(reel.nY, 172);
        EXPECT_EQ(reel.nLastPosition, kLengths[i] - 1);
        EXPECT_EQ(reel.nStripHeight, kLengths[i] * kH);
        EXPECT_EQ(reel.nBounceSpeed, 15);
        EXPECT_EQ(reel.nBounceDistance, 58);
        EXPECT_EQ(reel.nState, MOB_REEL_STOPPED);
        EXPECT_FALSE(reel.bStopped);
        // The record points at the live table, so a change to that table is seen by the reel
        // without any further call.
        EXPECT_EQ(reel.pStrip, MobLib::g_nReelTable[i]);
        // Runs over the whole table width, past the end of the shorter strips, so the unused tail
        // has to be copied too.
        for (int p = 0; p < MOB_MAX_REEL_LENGTH; ++p) {
            ASSERT_EQ(MobLib::g_nReelTable[i][p], m.Strip(i)[p]) << i << "," << p;
            ASSERT_EQ(MobLib::g_nReplaceReelTable[i][p], m.Strip(i)[p]) << i << "," << p;
        }
        EXPECT_FALSE(MobLib::g_bReplaceReel[i]);
        for (int r = 0; r < 3; ++r) {
            EXPECT_TRUE(MobLib::g_bSymbolGridVisible[i][r]);
            EXPECT_FALSE(MobLib::g_bSymbolCoverVisible[i][r]);
            // A hidden half-dark cover over the cell.
            CMobSprite* pCover = m.pReels->GetCover(i, r);
            ASSERT_NE(pCover, nullptr);
            EXPECT_FALSE(pCover->isVisible());
            EXPECT_EQ(pCover->getOpacity(), 128);
            EXPECT_EQ(pCover->getParent(), m.pReels);
            const eng::Rect box = pCover->getBoundingBox();
            // The cell is centred at x = 148 + 184 i, so its left edge is 92 less, 56 for reel 0.
            // Its lower edge lies 85 below the row centre, at 257 from the top, and is turned
            // round because scene y grows upwards.
            EXPECT_EQ(box, eng::Rect(static_cast<float>(56 + 184 * i),
                                     static_cast<float>(768 - (257 + 170 * r)), 184, 170))
                << i << "," << r;
        }
    }
    // Rows count from 0, so 3 is the first one past the end.
    EXPECT_EQ(m.pReels->GetCover(0, 3), nullptr);
    for (int s = 1; s <= 15; ++s) {
        EXPECT_EQ(m.Anim(s)->getParent(), m.pReels) << s;
        EXPECT_FALSE(m.Anim(s)->isVisible()) << s;
    }

    // The destructor lets go of the shared pointer.
    MobLib::g_pReels = m.pReels;
    // The scene's hold on the reels ends here and the pool's with the drain. Only after both can
    // the destructor run and clear the global.
    m.pReels->removeFromParent();
    eng::AutoreleasePool::instance().drain();
    EXPECT_EQ(MobLib::g_pReels, nullptr);
}

TEST(Reels, RefusesWhatItCannotSpin) {
    // The engine is set up directly because Machine always asks for a valid layout.
    EngineScene engine;
    CLSMathModel model;
    sSymbolInfo symbols[LS_NUM_SYMBOL_SLOTS] = {};
    // Each case breaks one argument and leaves the others valid. Eight reels and seven rows go
    // past the 7 x 6 cell tables.
    struct Case {
        CMobMathModel* pModel;
        int nReels, nRows, nSpeed;
    } cases[] = {{nullptr, 5, 3, -80}, {&model, 0, 3, -80}, {&model, 8, 3, -80},
                 {&model, 6, 3, -80},  // the set has no sixth strip
                 {&model, 5, 0, -80},  {&model, 5, 7, -80}, {&model, 5, 3, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CMobReels::createWithSymbols(c.pModel, symbols, c.nReels, c.nRows, 148, 172, 184, 170,
                                               c.nSpeed, 1.1f, 0.23f),
                  nullptr)
            << c.nReels << " reels, " << c.nRows << " rows, speed " << c.nSpeed;
    // The same call with nothing broken succeeds, so the refusals above come from the changed
    // argument and not from the empty symbol list.
    EXPECT_NE(CMobReels::createWithSymbols(&model, symbols, 5, 3, 148, 172, 184, 170, -80, 1.1f, 0.23f),
              nullptr);
}

TEST(Reels, StartWritesTheFinalGridAtOnce) {
    Machine m;
    // Reel 1 has 23 positions; stops outside the strip are taken round it.
    const struct {
        int nStop;
        int nPositions[6];
    } cases[] = {
        {22, {22, 0, 1, 2, 3, 4}}, {0, {0, 1, 2, 3, 4, 5}},  {20, {20, 21, 22, 0, 1, 2}},
        {-1, {22, 0, 1, 2, 3, 4}}, {23, {0, 1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        m.pReels->StartReel(0, c.nStop, false);
        EXPECT_EQ(m.Reel(0).nState, MOB_REEL_START_DELAY);
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ(MobLib::g_nSymbolGrid[0][r], m.Strip(0)[c.nPositions[r]]) << c.nStop << " row " << r;
    }
    // The last case asked for 23, and the stop is kept in its wrapped form, 0.
    EXPECT_EQ(m.pReels->GetReelStop(0), 0);
    // The grid follows the live strip, so altered symbols show in it.
    MobLib::g_nReelTable[3][5] = 14;
    // With stop 4, row 1 is position 5, the one just altered.
    m.pReels->StartReel(3, 4, false);
    EXPECT_EQ(MobLib::g_nSymbolGrid[3][1], 14);
}

TEST(Reels, InstantFlagSkipsTheStartDelay) {
    for (bool bInstant : {false, true}) {
        Machine m;
        // The last reel has the longest delay, 0.4 s or 24 frames, which makes the difference easy
        // to see. Even an instant start spends one frame in the delay state.
        m.pReels->StartReel(4, 10, bInstant);
        int nFrames = 0;
        // The frame limit only ends the loop if the state never changes; the check after it then
        // reports the failure.
        while (m.Reel(4).nState == MOB_REEL_START_DELAY && nFrames < 100) {
            m.engine.Step(kFrame);
            ++nFrames;
        }
        EXPECT_EQ(m.Reel(4).nState, MOB_REEL_SPINNING);
        const float fWaited = static_cast<float>(nFrames) * kFrame;
        EXPECT_NEAR(fWaited, bInstant ? kFrame : 0.4f, kFrame + 1e-4f);
        EXPECT_FLOAT_EQ(m.Reel(4).fTimer, 0.0f);  // the spin's clock starts from zero
    }
}

TEST(Reels, EachReelStopsAfterDelayDurationSettleAndBounce) {
    Machine m;
    m.StartAll();
    const StateTimes t = RunUntilStopped(m, kFrame);
    ASSERT_TRUE(m.pReels->AreAllReelStopped());
    // 3 x 170 + 58 = 568 px. The speed value 80 stands for 2400 px/s and the bounce speed 15 for
    // 450 px/s, a factor of 30 in both.
    const float kSettle = 568.0f / 2400.0f;  // three rows and the overshoot at 2400 px/s
    const float kBounce = 58.0f / 450.0f;    // the overshoot eased back at 450 px/s
    // A reel leaves the spin only on a symbol boundary, so after its time is up it may run on for
    // nearly one whole symbol, about 0.071 s.
    const float kBoundaryWait = 170.0f / 2400.0f;
    const float kSlack = kFrame + 1e-3f;
    for (int i = 0; i < 5; ++i) {
        const float fDelay = 0.1f * static_cast<float>(i);
        const float fDuration = 1.1f + 0.23f * static_cast<float>(i);
        const float* enter = t.fEnter[i];
        EXPECT_NEAR(enter[MOB_REEL_SPINNING], i == 0 ? kFrame : fDelay, kSlack) << i;
        // Both ends of the spin are sampled on whole frames, hence the two frames of slack on top
        // of the wait for a boundary.
        const float fSpin = enter[MOB_REEL_SETTLING] - enter[MOB_REEL_SPINNING];
        EXPECT_GE(fSpin, fDuration - 1e-3f) << i;
        EXPECT_LE(fSpin, fDuration + kBoundaryWait + 2 * kFrame) << i;
        const float fSettle = enter[MOB_REEL_BOUNCING] - enter[MOB_REEL_SETTLING];
        EXPECT_GE(fSettle, kSettle) << i;
        EXPECT_LE(fSettle, kSettle + kSlack) << i;
        const float fBounce = enter[MOB_REEL_STOPPED] - enter[MOB_REEL_BOUNCING];
        EXPECT_GE(fBounce, kBounce) << i;
        EXPECT_LE(fBounce, kBounce + kSlack) << i;
        // Each reel starts 0.1 s later and spins 0.23 s longer than its neighbour. That 0.33 s
        // outweighs the boundary wait, so the reels come to rest from left to right.
        if (i > 0) {
            EXPECT_GT(enter[MOB_REEL_STOPPED], t.fEnter[i - 1][MOB_REEL_STOPPED]) << i;
        }

        const sMobReelRecord& reel = m.Reel(i);
        EXPECT_TRUE(reel.bStopped);
        // A resting offset is the stop times the symbol height, with no trace of the overshoot:
        // stop 7 rests at 1190.
        EXPECT_FLOAT_EQ(reel.fOffset, static_cast<float>(reel.nStop * kH)) << i;
        EXPECT_EQ(reel.uOffset, static_cast<uint32_t>(reel.nStop * kH));
        EXPECT_FLOAT_EQ(reel.fSettleDistance, 568.0f);
    }
}

// A frame counts for at most 1/30 s. Half a second would be 1200 px uncapped but moves the reel by
// 80, so a stalled frame cannot make the strip jump.
TEST(Reels, OffsetFallsAt2400PixelsASecondAndAFrameIsCapped) {
    const struct {
        float dt;
        int nFrames;
        float fFall;
    } cases[] = {
        {kFrame, 12, 480.0f}, {1.0f / 30.0f, 5, 400.0f}, {0.5f, 1, 80.0f}, {1.0f / 120.0f, 8, 160.0f}};
    for (const auto& c : cases) {
        Machine m;
        // Ten seconds keep the reel in its plain spin for the whole measurement, away from settle
        // and bounce.
        m.pReels->SetSpinDuration(10.0f);
        m.pReels->StartReel(2, 0, true);
        m.engine.Step(kFrame);  // out of the start delay
        ASSERT_EQ(m.Reel(2).nState, MOB_REEL_SPINNING);
        const float fFrom = m.Reel(2).fOffset;
        m.engine.Step(c.dt, c.nFrames);
        const int nHeight = m.Reel(2).nStripHeight;
        // The offset falls and wraps at the strip's end. From 0, a fall of 480 on a strip of 7650
        // px leaves 7170, and adding the height before the modulo gives 480 again.
        const float fFall =
            std::fmod(fFrom - m.Reel(2).fOffset + static_cast<float>(nHeight), static_cast<float>(nHeight));
        EXPECT_NEAR(fFall, c.fFall, 0.05f) << "dt " << c.dt;
    }
}

TEST(Reels, StopAllDuringTheDelaySettlesEveryReelAtOnce) {
    Machine m;
    m.StartAll();
    m.engine.Step(kFrame);
    ASSERT_EQ(m.Reel(0).nState, MOB_REEL_SPINNING);
    ASSERT_EQ(m.Reel(4).nState, MOB_REEL_START_DELAY);
    // Reel 4 is still waiting here. The call takes waiting reels out of their delay as well, so
    // they reach the settle together with those already spinning.
    m.pReels->StopAllReels();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m.Reel(i).nState, MOB_REEL_SPINNING) << i;
    // One frame leaves the resting boundary, the next settle begins there.
    m.engine.Step(kFrame);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m.Reel(i).nState, MOB_REEL_SETTLING) << i;
        EXPECT_FLOAT_EQ(m.Reel(i).fOffset, 0.0f) << i;
    }
    // 568 px at 40 a frame, then 58 px at 7.5 a frame: 15 + 8 frames.
    const StateTimes t = RunUntilStopped(m, kFrame);
    for (int i = 0; i < 5; ++i) {
        // The settle starts on a known boundary, so the frame count is exact: 568 / 40 = 14.2
        // takes 15 frames and 58 / 7.5 = 7.7 takes 8.
        EXPECT_NEAR(t.fEnter[i][MOB_REEL_STOPPED], 23 * kFrame, 1e-4f) << i;
        EXPECT_EQ(m.pReels->GetReelStop(i), 3 + 4 * i);
        EXPECT_FLOAT_EQ(m.Reel(i).fOffset, static_cast<float>((3 + 4 * i) * kH));
    }
}

TEST(Reels, DelayedStopStaggersTheReelsByAThirteenth) {
    Machine m;
    m.StartAll();
    // Half a second is past the longest delay, 0.4 s, and short of the shortest spin, 1.1 s. With
    // other numbers some reel would be in another state.
    m.engine.Step(kFrame, 30);  // every reel spinning
    for (int i = 0; i < 5; ++i) ASSERT_EQ(m.Reel(i).nState, MOB_REEL_SPINNING) << i;
    // Handed on as the start time, so the recorded entries and the moment of the call share one
    // clock.
    const float fCall = 30 * kFrame;
    m.pReels->DelayedStopAllReels();
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(m.Reel(i).fCurrentDuration - m.Reel(i).fTimer, 0.13f * static_cast<float>(i), 1e-4f) << i;
    const StateTimes t = RunUntilStopped(m, kFrame, fCall);
    for (int i = 0; i < 5; ++i) {
        // The 0.13 s step sets when a reel may begin to settle, not when it does: reel 4 has 0.52
        // s left, then waits for the next symbol boundary like any other spin.
        const float fLeft = t.fEnter[i][MOB_REEL_SETTLING] - fCall;
        EXPECT_GE(fLeft, 0.13f * static_cast<float>(i) - 1e-3f) << i;
        EXPECT_LE(fLeft, 0.13f * static_cast<float>(i) + 170.0f / 2400.0f + kFrame + 1e-3f) << i;
    }
}

TEST(Reels, DelayedStopMovesWaitingReelsAndEndsSettlingOnes) {
    Machine m;
    m.StartAll();
    m.engine.Step(kFrame);
    // Brings one reel into its settle while the others still wait, so a single call meets both
    // states.
    m.pReels->StopReel(0);
    m.engine.Step(kFrame, 2);
    ASSERT_EQ(m.Reel(0).nState, MOB_REEL_SETTLING);
    ASSERT_EQ(m.Reel(4).nState, MOB_REEL_START_DELAY);
    m.pReels->DelayedStopAllReels();
    // A settling reel is not staggered: it goes straight to rest at its stop, 3 x 170 = 510, and
    // skips the bounce.
    EXPECT_EQ(m.Reel(0).nState, MOB_REEL_STOPPED);
    EXPECT_TRUE(m.pReels->IsReelStopped(0));
    EXPECT_FLOAT_EQ(m.Reel(0).fOffset, 3.0f * kH);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(m.Reel(i).nState, MOB_REEL_SPINNING) << i;
        // Waiting reels skip the rest of their delay and have at most 0.13 s times their index
        // left to spin.
        EXPECT_GE(m.Reel(i).fTimer, m.Reel(i).fCurrentDuration - 0.13f * static_cast<float>(i) - 1e-5f) << i;
    }
}

TEST(Reels, ReversedSpeedSpinsUpAndOvershootsOnTheOtherSide) {
    // A negative speed lowers the offset, so it passes the stop on the low side: 850 - 58 = 792,
    // against 908 for the positive one. Stop 0 going down has to wrap, to 3910 - 58 = 3852.
    const struct {
        int nSpeed, nStop;
        float fOvershootAt;  // offset when the bounce begins
    } cases[] = {{-80, 5, 5 * kH - 58}, {80, 5, 5 * kH + 58}, {-80, 0, 23 * kH - 58}, {80, 22, 22 * kH + 58}};
    for (const auto& c : cases) {
        Machine m;
        m.pReels->SetReelSpeed(0, c.nSpeed);
        m.pReels->StartReel(0, c.nStop, true);
        EXPECT_EQ(m.pReels->GetReelDirection(0), c.nSpeed < 0 ? -1 : 1);
        // One frame to leave the start delay and one to get moving, so the next frame is a full 40
        // px step.
        m.engine.Step(kFrame, 2);
        const float fFrom = m.Reel(0).fOffset;
        m.engine.Step(kFrame);
        // The remainder gives the shortest signed move round the strip, so crossing its end does
        // not look like a jump of 3910 px.
        const float fMove = std::remainder(m.Reel(0).fOffset - fFrom, 23.0f * kH);
        EXPECT_NEAR(fMove, c.nSpeed < 0 ? -40.0f : 40.0f, 0.01f) << c.nSpeed;
        // 200 frames are about 3.3 s, well over the roughly 1.4 s that spin, boundary wait and
        // settle need. Too few would end the loop before the bounce.
        int nGuard = 0;
        while (m.Reel(0).nState != MOB_REEL_BOUNCING && nGuard++ < 200) m.engine.Step(kFrame);
        EXPECT_FLOAT_EQ(m.Reel(0).fOffset, c.fOvershootAt) << c.nSpeed << " stop " << c.nStop;
        // The bounce moves back towards the stop.
        const float fBefore = m.Reel(0).fOffset;
        m.engine.Step(kFrame);
        EXPECT_NEAR(std::remainder(m.Reel(0).fOffset - fBefore, 23.0f * kH), c.nSpeed < 0 ? 7.5f : -7.5f,
                    0.01f);
        RunUntilStopped(m, kFrame);
        EXPECT_FLOAT_EQ(m.Reel(0).fOffset, static_cast<float>(c.nStop * kH));
    }
    // A reel without speed could never stop: the speed stays.
    Machine m;
    m.pReels->SetReelSpeed(1, 0);
    EXPECT_EQ(m.pReels->GetReelSpeed(1), -80);
}

TEST(Reels, SetStopsShowAtRestAndWrap) {
    Machine m;
    const int nLast = kLengths[0] - 1;
    m.pReels->SetReelStop(0, nLast);
    EXPECT_EQ(m.pReels->GetReelStop(0), nLast);
    EXPECT_TRUE(m.pReels->IsReelStopped(0));
    EXPECT_FLOAT_EQ(m.Reel(0).fOffset, static_cast<float>(nLast * kH));
    // Stepping on from the last position leads to 0 and stepping back from 0 leads to the last.
    // Only these two calls wrap; setting a stop directly outside the strip is ignored.
    m.pReels->SetNextReelStop(0);
    EXPECT_EQ(m.pReels->GetReelStop(0), 0);
    EXPECT_EQ(MobLib::g_nSymbolGrid[0][0], m.Strip(0)[0]);
    m.pReels->SetPreviousReelStop(0);
    EXPECT_EQ(m.pReels->GetReelStop(0), nLast);
    EXPECT_EQ(MobLib::g_nSymbolGrid[0][1], m.Strip(0)[0]);
    // A fresh machine rests on stop 0, so one step leads to 1.
    m.pReels->SetNextReelStop(2);
    EXPECT_EQ(m.pReels->GetReelStop(2), 1);
    // Outside the strip nothing changes.
    for (int nStop : {-1, kLengths[0], 1000}) {
        m.pReels->SetReelStop(0, nStop);
        EXPECT_EQ(m.pReels->GetReelStop(0), nLast) << nStop;
    }

    // Manual stops are kept per reel for the next spin, within the strip only.
    EXPECT_TRUE(m.pReels->SetManualStop(2, 44));
    // Position 23 is one past the end of this strip, and reel 5 does not exist. A refused value
    // leaves the stored stop as it was.
    EXPECT_FALSE(m.pReels->SetManualStop(0, 23));
    EXPECT_FALSE(m.pReels->SetManualStop(5, 0));
    EXPECT_EQ(m.pReels->GetManualStop(2), 44);
    EXPECT_EQ(m.pReels->GetManualStop(0), 0);
}

TEST(Reels, SetSpinDurationStepsByReel) {
    Machine m;
    // Only the base is given; the 0.23 s step from creation stays in force.
    m.pReels->SetSpinDuration(0.6f);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(m.Reel(i).fSpinDuration, 0.6f + 0.23f * static_cast<float>(i), 1e-5f) << i;
    m.StartAll();
    // The duration is taken over when a reel starts, so the change has to come before StartAll:
    // 0.6 + 4 x 0.23 = 1.52 s.
    EXPECT_NEAR(m.Reel(4).fCurrentDuration, 1.52f, 1e-5f);
}

// Strips altered by a feature, kept in the replace table.
void AlterReel(Machine& m, int nReel) {
    // Resets the table before the live strip is overwritten. Setting the flag last marks the reel
    // as waiting to get its strip back.
    m.pReels->ResetReplaceTable();
    for (int p = 0; p < kLengths[nReel]; ++p) MobLib::g_nReelTable[nReel][p] = 13;
    MobLib::g_bReplaceReel[nReel] = true;
}

TEST(Reels, InstantStopRestoresTheWholeStripAtOnce) {
    Machine m;
    AlterReel(m, 2);
    m.pReels->StartReel(2, 30, false);
    // No frame has run, so the restore has to happen inside this call. Unlike the gradual restore
    // during frames, it also replaces the symbols that end up on screen.
    m.pReels->InstantStopReel(2);
    EXPECT_FALSE(MobLib::g_bReplaceReel[2]);
    EXPECT_TRUE(m.pReels->IsReelStopped(2));
    EXPECT_EQ(m.Reel(2).nState, MOB_REEL_STOPPED);
    EXPECT_FLOAT_EQ(m.Reel(2).fOffset, 30.0f * kH);
    for (int p = 0; p < kLengths[2]; ++p) EXPECT_EQ(MobLib::g_nReelTable[2][p], m.Strip(2)[p]) << p;
}

TEST(Reels, SpinRestoresOnlyWhatIsOutOfSight) {
    Machine m;
    m.pReels->SetReelStop(3, 21);
    AlterReel(m, 3);
    // A single frame at rest is enough to restore the hidden positions. The flag stays up because
    // the three visible ones are still altered.
    m.engine.Step(kFrame);
    // At rest on 21: positions 21, 22 and 0 are on screen and stay altered.
    for (int p = 0; p < kLengths[3]; ++p) {
        const bool bOnScreen = p == 21 || p == 22 || p == 0;
        EXPECT_EQ(MobLib::g_nReelTable[3][p], bOnScreen ? 13 : m.Strip(3)[p]) << p;
    }
    EXPECT_TRUE(MobLib::g_bReplaceReel[3]);
    // Once the spin has moved them out of sight the strip is whole again.
    m.pReels->StartReel(3, 10, true);
    int nGuard = 0;
    while (MobLib::g_bReplaceReel[3] && nGuard++ < 100) m.engine.Step(kFrame);
    EXPECT_FALSE(MobLib::g_bReplaceReel[3]);
    for (int p = 0; p < kLengths[3]; ++p) EXPECT_EQ(MobLib::g_nReelTable[3][p], m.Strip(3)[p]) << p;
    EXPECT_LT(m.Reel(3).fOffset, 21.0f * kH);  // it has moved down the strip
}

// Stops that show the same symbol in two cells: reel 0 row 1 and reel 1 row 1.
int MatchReelOne(const Machine& m, int nStop0) {
    // Row 1 is one position below the stop, wrapped at the strip's end. The result is -1 if the
    // second reel never shows that symbol there, so callers must check it.
    const int s = m.Strip(0)[(nStop0 + 1) % kLengths[0]];
    for (int nStop = 0; nStop < kLengths[1]; ++nStop)
        if (m.Strip(1)[(nStop + 1) % kLengths[1]] == s) return nStop;
    return -1;
}

TEST(Reels, DrawVisitsTheSharedAnimationsAndCreatesNoNode) {
    Machine m(true);
    if (!eng::Director::instance().getRenderer()) GTEST_SKIP() << "no off-screen renderer";
    const int nStops[5] = {4, 17, 30, 9, 40};
    for (int i = 0; i < 5; ++i) m.pReels->SetReelStop(i, nStops[i]);
    // Hides a single cell, which leaves 24 of the 25 expected draws.
    MobLib::g_bSymbolGridVisible[2][0] = false;
    const size_t nChildren = m.pReels->getChildrenCount();
    m.engine.Step(kFrame);
    for (int frame = 0; frame < 3; ++frame) {
        // Cleared per frame, so each of the three frames is counted alone and a draw that appears
        // only later is still caught.
        for (int s = 1; s <= 15; ++s) m.Anim(s)->draws.clear();
        m.engine.Step(kFrame);
        // Every strip position of the five drawn per reel, once, except the hidden cell.
        std::vector<int> want(16, 0);
        for (int i = 0; i < 5; ++i)
            for (int k = 0; k < 5; ++k)
                if (!(i == 2 && k == 0))
                    ++want[static_cast<size_t>(m.Strip(i)[(nStops[i] + k) % kLengths[i]])];
        for (int s = 1; s <= 15; ++s) {
            // The counts must match exactly. The animations are children of the reels and hidden,
            // so an additional draw through the ordinary child pass would show up here.
            EXPECT_EQ(static_cast<int>(m.Anim(s)->draws.size()), want[static_cast<size_t>(s)])
                << "symbol " << s;
            EXPECT_FALSE(m.Anim(s)->isVisible());
        }
        EXPECT_EQ(m.pReels->getChildrenCount(), nChildren);
    }
    // A draw on its own leaves nothing new behind for the pool either.
    const size_t nPooled = eng::AutoreleasePool::instance().size();
    // Called outside a step, so no frame end can drain the pool and hide a temporary object.
    m.pReels->visit(*eng::Director::instance().getRenderer(), eng::Affine::identity());
    EXPECT_EQ(eng::AutoreleasePool::instance().size(), nPooled);
    EXPECT_EQ(m.pReels->getChildrenCount(), nChildren);
    // Each cell at its centre: reel centre x, row centres 172 + 170 r from the top.
    const int s = m.Strip(1)[(nStops[1] + 2) % kLengths[1]];
    bool bFound = false;
    // Reel 1 is centred at 148 + 184 = 332 and row 2 at 172 + 340 = 512 from the top. Nodes count
    // y from the bottom, hence 768 - 512.
    for (const auto& d : m.Anim(s)->draws)
        if (d.position == eng::Vec2(332, 768 - 512)) bFound = true;
    EXPECT_TRUE(bFound) << "symbol " << s << " of reel 2 row 3";
}

TEST(Reels, FrameShowsEachSymbolInItsCellAndTheCovers) {
    Machine m(true);
    if (!eng::Director::instance().getRenderer()) GTEST_SKIP() << "no off-screen renderer";
    // Stops 44 and 22 are the last positions of their strips, so the rows below them come from the
    // strip's start.
    const int nStops[5] = {0, 12, 44, 22, 7};
    for (int i = 0; i < 5; ++i) m.pReels->SetReelStop(i, nStops[i]);
    MobLib::g_bSymbolGridVisible[3][2] = false;
    MobLib::g_bSymbolCoverVisible[1][0] = true;
    // The flag alone does not change the cover sprite. This call carries it over and has to come
    // before the frame is drawn.
    m.pReels->UpdateSymbolCovers();
    m.engine.Step(kFrame);
    const Picture picture = Shoot();
    ASSERT_TRUE(picture.pTexture);
    for (int i = 0; i < 5; ++i)
        for (int r = 0; r < 3; ++r) {
            // The picture counts y from the top, so the row centre is used as it is, while node
            // positions are turned round from 768.
            const int x = 148 + 184 * i, y = 172 + 170 * r;
            eng::Color4B want = SymbolColour(MobLib::g_nSymbolGrid[i][r]);
            if (i == 3 && r == 2) want = {0, 0, 0, 255};
            // The cover is black at opacity 128, which lets about half of each channel through.
            // The tolerance of 2 absorbs the rounding of the blend.
            if (i == 1 && r == 0)
                want = {static_cast<uint8_t>(want.r / 2), static_cast<uint8_t>(want.g / 2),
                        static_cast<uint8_t>(want.b / 2), 255};
            const eng::Color4B got = picture.At(x, y);
            EXPECT_NEAR(got.r, want.r, 2) << "reel " << i << " row " << r;
            EXPECT_NEAR(got.g, want.g, 2) << "reel " << i << " row " << r;
            EXPECT_NEAR(got.b, want.b, 2) << "reel " << i << " row " << r;
            // Outside the 100-unit square the frame is dark (or the cover's edge).
            const eng::Color4B edge = picture.At(x + 60, y);
            EXPECT_LT(edge.r + edge.g + edge.b, 3 * 8) << "reel " << i << " row " << r;
        }
}

TEST(Reels, SpinningReelDrawsItsSymbolsFurtherDown) {
    Machine m(true);
    if (!eng::Director::instance().getRenderer()) GTEST_SKIP() << "no off-screen renderer";
    m.pReels->StartReel(0, 5, true);
    m.engine.Step(kFrame);  // out of the start delay, still at offset 0
    for (int s = 1; s <= 15; ++s) m.Anim(s)->draws.clear();
    m.engine.Step(kFrame);  // 40 px down: position 22 comes in above position 0
    // Takes the y from the top, like the layout numbers, and needs an exact match with the
    // recorded node position.
    auto drawnAt = [&](int s, float fDesignY) {
        for (const auto& d : m.Anim(s)->draws)
            if (d.position == eng::Vec2(148, 768 - fDesignY)) return true;
        return false;
    };
    EXPECT_TRUE(drawnAt(m.Strip(0)[0], 172 + 40));
    EXPECT_TRUE(drawnAt(m.Strip(0)[22], 172 + 40 - 170));
    // Position 3 is a fourth cell, at 722 and below the three rows. It must be drawn too, since it
    // sits in the strip the reel scrolls through.
    EXPECT_TRUE(drawnAt(m.Strip(0)[3], 172 + 40 + 3 * 170));
}

TEST(Reels, StyleFiveSymbolPulsesInItsCell) {
    Machine m(true);
    if (!eng::Director::instance().getRenderer()) GTEST_SKIP() << "no off-screen renderer";
    const int nStop0 = 2;
    const int nStop1 = MatchReelOne(m, nStop0);
    ASSERT_GE(nStop1, 0);
    m.pReels->SetReelStop(0, nStop0);
    m.pReels->SetReelStop(1, nStop1);
    const int s = MobLib::g_nSymbolGrid[0][1];
    ASSERT_EQ(MobLib::g_nSymbolGrid[1][1], s);
    // Changed after creation and still expected to take effect, so the reels read the caller's
    // symbol array at draw time. That array has to live as long as they do.
    m.symbols[s - 1].nHighlightStyle = 5;
    const eng::Color4B colour = SymbolColour(s);
    // The scale moves by 0.05 a count, up to 1.2 at 4, down to 0.8 at 12 and back to 1 at 16.
    // Count 20 is therefore the same as 4.
    const struct {
        int n;
        float fScale;
    } cases[] = {{0, 1.0f}, {4, 1.2f}, {12, 0.8f}, {20, 1.2f}, {2, 1.1f}};
    for (const auto& c : cases) {
        // Only this one cell gets a counter. The twin on the next reel keeps 0, which shows that
        // the highlight belongs to the cell and not to the shared animation.
        MobLib::g_nSymbolGridWinFrame[0][1] = c.n;
        m.engine.Step(kFrame);
        const Picture picture = Shoot();
        ASSERT_TRUE(picture.pTexture);
        // Half the drawn side: scale 1.2 gives 60. The probes sit 2 px inside and 2 px outside
        // that edge, and the outer ones fall in the dark gap between cells.
        const int nHalf = static_cast<int>(std::lround(50.0f * c.fScale));
        // Reel 1 row 2 is centred on (148, 342): its square reaches nHalf each way.
        EXPECT_EQ(picture.At(148 + nHalf - 2, 342), colour) << "n " << c.n;
        EXPECT_NE(picture.At(148 + nHalf + 2, 342), colour) << "n " << c.n;
        EXPECT_EQ(picture.At(148, 342 - nHalf + 2), colour) << "n " << c.n;
        EXPECT_NE(picture.At(148, 342 - nHalf - 2), colour) << "n " << c.n;
        // The same animation in the neighbouring cell keeps its plain size.
        EXPECT_EQ(picture.At(332 + 48, 342), colour) << "n " << c.n;
        EXPECT_NE(picture.At(332 + 52, 342), colour) << "n " << c.n;
    }
}

TEST(Reels, FrameSequencesShowTheWinFrameAndRestBelowTheRows) {
    const int nSeq = 9;  // PIPE drawn as a three-frame sheet
    Machine m(true, nSeq);
    if (!eng::Director::instance().getRenderer()) GTEST_SKIP() << "no off-screen renderer";
    // Reel 1 stop 0 shows 9 2 8 6 11: the sheet in the top cell only.
    m.pReels->SetReelStop(0, 0);
    ASSERT_EQ(MobLib::g_nSymbolGrid[0][0], nSeq);
    // Frames count from 1 and counters from 0, so counter 1 shows frame 2. Counter 7 is past the
    // end and holds the last frame, 3, without starting over.
    for (int n : {0, 1, 2, 7}) {
        MobLib::g_nSymbolGridWinFrame[0][0] = n;
        m.Anim(nSeq)->draws.clear();
        m.engine.Step(kFrame);
        bool bDrawn = false;
        for (const auto& d : m.Anim(nSeq)->draws)
            if (d.position == eng::Vec2(148, 768 - 172)) {
                // Compared only for draws at this cell's centre, since the same sheet may appear
                // on other reels.
                EXPECT_EQ(d.nFrame, std::min(n + 1, 3)) << n;
                bDrawn = true;
            }
        EXPECT_TRUE(bDrawn) << n;
    }
    // Stop 18 shows 6 9 7 5 10: the sheet in the second row; stop 15 shows
    // 8 3 11 6 9, the sheet fifth, below the rows, where it rests on frame 1
    // whatever its counter.
    MobLib::g_nSymbolGridWinFrame[0][1] = 1;
    MobLib::g_nSymbolGridWinFrame[0][4] = 2;
    for (int nStop : {18, 15}) {
        m.pReels->SetReelStop(0, nStop);
        m.Anim(nSeq)->draws.clear();
        m.engine.Step(kFrame);
        std::vector<int> frames;
        for (const auto& d : m.Anim(nSeq)->draws)
            if (d.position.x == 148) frames.push_back(d.nFrame);
        // Exactly one draw is allowed on this reel. At stop 15 the counter 2 would ask for frame
        // 3, so frame 1 proves that it is ignored below the rows.
        EXPECT_EQ(frames, std::vector<int>{nStop == 18 ? 2 : 1}) << nStop;
    }
}

TEST(Reels, HighlightStylesFollowTheirCycles) {
    // Style 1 blinks every five counts.
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(MobGetSymbolHighlight(1, n).bHidden, (n >= 5 && n < 10) || n >= 15) << n;
    // Style 2 halves the opacity every four counts.
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(MobGetSymbolHighlight(2, n).nOpacity, (n / 4) % 2 ? 128 : 255) << n;
    // Style 3 dips to 60 % opacity, 153, at count 8 and is back at 16; style 4 does the same over
    // 32, so count 17 gives 153 + 6.375, rounded to 159. A negative scale is a mirrored symbol.
    // Style 8 multiplies a flip by a pulse: at count 3 the width is 0.4 x 1.15 and the height
    // 1.15. Styles 0, 9 and 11 stay plain.
    const struct {
        int nStyle, n;
        int nOpacity;
        float fScaleX, fScaleY;
    } cases[] = {
        {3, 0, 255, 1, 1},          {3, 8, 153, 1, 1},
        {3, 15, 242, 1, 1},         {3, 16, 255, 1, 1},
        {4, 1, 249, 1, 1},          {4, 16, 153, 1, 1},
        {4, 17, 159, 1, 1},         {4, 31, 249, 1, 1},
        {4, 32, 255, 1, 1},         {5, 4, 255, 1.2f, 1.2f},
        {5, 12, 255, 0.8f, 0.8f},   {5, 16, 255, 1, 1},
        {10, 3, 255, 1.15f, 1.15f}, {6, 5, 255, -0.2f, 1},
        {6, 7, 255, -1, 1},         {6, 14, 255, 1, 1},
        {7, 4, 255, 1, 0.2f},       {7, 13, 255, 1, 0.6f},
        {8, 5, 255, 0, 1.25f},      {8, 10, 255, -1, 1},
        {8, 15, 255, 0, 0.75f},     {8, 3, 255, 0.4f * 1.15f, 1.15f},
        {8, 20, 255, 1, 1},         {0, 7, 255, 1, 1},
        {9, 7, 255, 1, 1},          {11, 7, 255, 1, 1},
    };
    for (const auto& c : cases) {
        const sMobSymbolHighlight h = MobGetSymbolHighlight(c.nStyle, c.n);
        EXPECT_EQ(h.nOpacity, c.nOpacity) << "style " << c.nStyle << " n " << c.n;
        EXPECT_FLOAT_EQ(h.fScaleX, c.fScaleX) << "style " << c.nStyle << " n " << c.n;
        EXPECT_FLOAT_EQ(h.fScaleY, c.fScaleY) << "style " << c.nStyle << " n " << c.n;
        EXPECT_FALSE(h.bHidden);
    }
    // Counter 0 is the plain look in every style.
    for (int nStyle = 0; nStyle <= 11; ++nStyle) {
        // Because of this, clearing a cell's counter is enough to end its highlight, whatever
        // style the symbol has.
        const sMobSymbolHighlight h = MobGetSymbolHighlight(nStyle, 0);
        EXPECT_FALSE(h.bHidden);
        EXPECT_EQ(h.nOpacity, 255);
        EXPECT_FLOAT_EQ(h.fScaleX, 1.0f);
        EXPECT_FLOAT_EQ(h.fScaleY, 1.0f);
    }
}

}  // namespace
