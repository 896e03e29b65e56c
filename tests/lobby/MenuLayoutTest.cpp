// What the lobby shows stays clear of what else it shows: the ticker, the streak wheel and its
// wedges, the next-bonus countdown beside DAILY SPIN, the full-bonus bubble, the sale's star burst by
// BUY and the coin bonus figure behind the start-up popups. With TORVANE_LAYOUT_SHOTS naming a folder
// the tests also write the frames they look at there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/state/Progression.h"
#include "data/state/ProgressionCredits.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobClippingNode.h"
#include "tests/lobby/MenuTestSupport.h"
#include "tests/support/LayoutTestSupport.h"

namespace {

using namespace menutest;
using layouttest::LabelBox;
using layouttest::Overlap;
using layouttest::WorldBox;

class MenuLayoutTest : public MenuTest {
protected:
    void BeforeLaunch() override {
        MenuTest::BeforeLaunch();
        std::filesystem::copy_file(std::filesystem::path(TORVANE_SOURCE_DIR) / "server" / "news_welcome.png",
                                   m_root.path() / "news_welcome.png");
    }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("TORVANE_LAYOUT_SHOTS"))
            m_driver->screenshot((std::filesystem::path(dir) / (name + ".png")).string());
    }
    static std::string Text(const CMobShadowLabelBMFont* label) {
        return label && label->getLabel() ? label->getLabel()->getString() : "";
    }
};

// The ticker runs left of the streak wheel, in a band clipped there, and its longest line fits that
// band when it rests; the five wedges sit inside the wheel's picture, in its slots.
TEST_F(MenuLayoutTest, TickerAndStreakWheelKeepApart) {
    g_nNumConsecutiveDays = 5;
    ASSERT_TRUE(PlayToIdle());
    g_eSaleType = 2;
    Menu()->SelectTickerTape();
    CMobTickerTape* tape = Menu()->GetTickerTape();
    ASSERT_NE(tape->GetText(), nullptr);
    const eng::Rect wheel = WorldBox(Menu()->GetStreakWheel());
    auto* band = dynamic_cast<CMobClippingNode*>(tape->GetLabel()->getParent());
    ASSERT_NE(band, nullptr) << "the ticker is not clipped";
    const eng::Rect region = band->GetClippingRegion();
    EXPECT_LE(region.maxX(), wheel.minX());
    // At rest (after its scroll in) the whole line is inside the band.
    Play(CMobTickerTape::kScrollSeconds + 0.5f);
    const eng::Rect line = LabelBox(tape->GetLabel());
    EXPECT_GE(line.minX(), region.minX());
    EXPECT_LE(line.maxX(), region.maxX());
    EXPECT_GE(line.minY(), region.minY() - 1.0f);
    EXPECT_LE(line.maxY(), region.maxY() + 1.0f);
    // Wedge n shows from day n of the streak, inside the wheel.
    for (int day = 1; day <= CSceneMenu::kNumWedges; ++day) {
        Menu()->GetWedge(day)->setVisible(true);
        const eng::Rect wedge = WorldBox(Menu()->GetWedge(day));
        EXPECT_TRUE(wheel.containsPoint({wedge.minX(), wedge.minY()}) &&
                    wheel.containsPoint({wedge.maxX(), wedge.maxY()}))
            << "wedge " << day;
    }
    Frame();
    Shot("lobby-ticker-wedges");
}

// The countdown to the next daily spin sits between SHARE and DAILY SPIN without touching either,
// and the full-bonus bubble does not cover the streak wheel.
TEST_F(MenuLayoutTest, CountdownAndFullBonusBubbleCoverNothing) {
    ASSERT_TRUE(PlayToIdle());
    g_dwLastDailySpinTime = GetTimeInSeconds() - 1;
    ASSERT_TRUE(PlayUntil([&] { return !Text(Menu()->GetNextBonusLabel()).empty(); }, 1.5f));
    const eng::Rect countdown = LabelBox(Menu()->GetNextBonusLabel());
    const eng::Rect daily = WorldBox(Menu()->GetDailyBonusButton());
    EXPECT_LE(countdown.maxX() + 4.0f, daily.minX()) << "touches DAILY SPIN";
    for (eng::Node* item : Menu()->GetMainMenu()->getChildren())
        EXPECT_FALSE(Overlap(countdown, WorldBox(item)));

    g_bDisplayHelpPopups[0] = true;
    g_bDisplayHelpPopups[1] = false;
    g_dwBonusCreditTime = GetTimeInSeconds() - 7200;
    ASSERT_TRUE(PlayUntil([&] { return Menu()->IsHelpPopupShowing(); }, 7.0f));
    ASSERT_EQ(Menu()->GetHelpPopupIndex(), 0);
    EXPECT_FALSE(Overlap(WorldBox(Menu()->GetHelpBubble()), WorldBox(Menu()->GetStreakWheel())));
    EXPECT_FALSE(Overlap(WorldBox(Menu()->GetHelpBubble()), WorldBox(Menu()->GetCoinBonusButton())));
    Shot("lobby-countdown-bubble");
}

// Behind the news and the sale's popups, the sale's star burst pulses at its own size beside BUY
// (it never starts at the popup's size over the button), and the coin bonus shows its figure by the
// confirmed clock, the one the idle lobby shows.
TEST_F(MenuLayoutTest, StartUpPopupsShowTheBurstAtItsSizeAndTheBonusAsItIs) {
    WriteServerFile("and_status.txt", "version,1\nonline\nsale,2\nnews,1,news_welcome.png,news\n");
    float largest = 0.0f;
    ASSERT_TRUE(PlayUntil(
        [&] {
            if (Menu() && Menu()->GetSaleStarBurst())
                largest = std::max(largest, Menu()->GetSaleStarBurst()->getScale());
            return IsShowing("CSceneMenu", M::STATE_SHOW_NEWS_POPUP);
        },
        30.0f));
    EXPECT_GT(largest, 0.0f);
    EXPECT_LE(largest, 0.5f * MobLib::g_fContentScaleX + 1e-4f);
    char bonus[kCreditsStringSize];
    FormatCreditsString(CalculateBonusCoins(), bonus, false, false);
    EXPECT_EQ(Text(Menu()->GetBonusCreditsLabel()), bonus);
    Shot("lobby-news");
}

}  // namespace
