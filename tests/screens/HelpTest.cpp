// The machine's help screen played through the driver: the pay table drawn from the live paytable,
// the special symbols, paging and the way back to the machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "moblib/sound/MobSound.h"
#include "moblib/sprites/MobSpriteSheet.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/Director.h"
#include "platform/engine/Transition.h"
#include "screens/TorvaneTokensHelp.h"
#include "slot/LSMachineData.h"
#include "slot/MathModel.h"
#include "tests/screens/ScreensTestSupport.h"

namespace {

using screenstest::LabelText;

constexpr scenetest::DesignPoint kPrev{200, 733};
constexpr scenetest::DesignPoint kBack{512, 733};
constexpr scenetest::DesignPoint kNext{824, 733};

// The symbol animations drawn on a page.
std::vector<CMobSpriteSheet*> Symbols(eng::Node* page) {
    // Looks at direct children only and keeps their order; the tests index the result as slot
    // order, so symbols must have been added slot by slot.
    std::vector<CMobSpriteSheet*> found;
    for (eng::Node* child : page->getChildren())
        if (auto* sheet = dynamic_cast<CMobSpriteSheet*>(child)) found.push_back(sheet);
    return found;
}

std::string Text(eng::Node* node) {
    return LabelText(dynamic_cast<CMobShadowLabelBMFont*>(node));
}

class HelpTest : public screenstest::ScreenTest {
protected:
    void SetUp() override {
        // The live paytable is expected to exist once the base set-up has run. It is copied by
        // value, so a test may change it in place.
        screenstest::ScreenTest::SetUp();
        sMobPaytableData* paytable = Paytable();
        ASSERT_NE(paytable, nullptr);
        m_saved = *paytable;
    }
    void TearDown() override {
        // Restored before the base tear-down, as the table is reached through g_pCurrentMathModel.
        // The null check matters because gtest calls TearDown even after a fatal failure in SetUp.
        if (sMobPaytableData* paytable = Paytable()) *paytable = m_saved;
        screenstest::ScreenTest::TearDown();
    }
    static sMobPaytableData* Paytable() {
        return g_pCurrentMathModel ? g_pCurrentMathModel->GetPaytableData() : nullptr;
    }
    bool OpenHelp() { return ReachLobby() && Open(SCENE_HELP, "CSceneTorvaneTokensHelp"); }
    CSceneHelp* Help() const { return Screen<CSceneHelp>(); }
    // Collects each visible page instead of checking one, so comparing with {4} also proves that
    // the other four are hidden.
    std::vector<int> VisiblePages() const {
        std::vector<int> shown;
        for (int i = 0; i < Help()->GetNumPages(); ++i)
            if (Help()->GetPagePicture(i)->isVisible()) shown.push_back(i);
        return shown;
    }

    sMobPaytableData m_saved{};
};

TEST_F(HelpTest, PayTableShowsEachDisplaySymbolWithItsCountsAndPays) {
    ASSERT_TRUE(OpenHelp());
    EXPECT_TRUE(LoggedWithParam("Entered", "Entered", "Help_Game"));
    CSceneHelp* help = Help();
    ASSERT_EQ(help->GetNumPages(), 5);
    EXPECT_EQ(VisiblePages(), std::vector<int>{0});

    struct Slot {
        int symbol;
        const char* pays;
    } slots[] = {
        {1, "10000\n2000\n200"}, {2, "1000\n200\n50"}, {3, "500\n150\n25"},
        {4, "250\n125\n20"},     {5, "200\n75\n20"},   {6, "150\n75\n15"},
        {7, "125\n50\n10"},      {8, "100\n25\n10"},   {9, "100\n20\n5"},
    };
    eng::Node* page = help->GetPagePicture(0);
    const std::vector<CMobSpriteSheet*> symbols = Symbols(page);
    ASSERT_EQ(symbols.size(), 9u);
    for (int s = 0; s < 9; ++s) {
        EXPECT_EQ(help->GetPaySlotSymbol(s), slots[s].symbol) << s;
        EXPECT_EQ(Text(help->GetPaySlotCounts(s)), "x5\nx4\nx3") << s;
        EXPECT_EQ(Text(help->GetPaySlotPays(s)), slots[s].pays) << s;
        // Row by row, three to a row, in the picture's coordinates (y grows upwards from its bottom).
        const float x = 89.0f + 343.0f * (s % 3), y = 629.0f - (78.0f + 157.0f * (s / 3));
        // Slot 4, for example, is column 1 of row 1: x = 89 + 343 = 432 and y = 629 - (78 + 157) =
        // 394, with its counts at x 543 and its pays at x 667.
        EXPECT_EQ(symbols[static_cast<size_t>(s)]->getPosition(), eng::Vec2(x, y)) << s;
        EXPECT_FLOAT_EQ(symbols[static_cast<size_t>(s)]->getScaleX(), 0.74f * g_sTT_SymbolInfo[s].fScale)
            << s;
        EXPECT_EQ(help->GetPaySlotCounts(s)->getPosition(), eng::Vec2(x + 111.0f, y)) << s;
        EXPECT_EQ(help->GetPaySlotPays(s)->getPosition(), eng::Vec2(x + 235.0f, y)) << s;
    }
    auto* counts = dynamic_cast<CMobShadowLabelBMFont*>(help->GetPaySlotCounts(0));
    EXPECT_EQ(counts->getLabel()->getColor(), eng::Color3B(255, 210, 114));
    EXPECT_EQ(counts->getAnchorPoint(), eng::Vec2(1.0f, 0.5f));
    // Slots past the ninth stay empty, with symbol 0 and no label at all, so code that reads a
    // slot must check for null.
    for (int s = 9; s < kHelpPayGridSlots; ++s) {
        EXPECT_EQ(help->GetPaySlotSymbol(s), 0) << s;
        EXPECT_EQ(help->GetPaySlotCounts(s), nullptr) << s;
    }
}

TEST_F(HelpTest, TheGridFollowsTheLivePaytable) {
    // The lobby and the help screen are opened in separate steps, unlike in OpenHelp, because the
    // paytable has to be edited before the grid is built from it.
    ASSERT_TRUE(ReachLobby());
    sMobPaytableData* paytable = Paytable();
    // The bonus and the scatter have no line pays: they take no slot and the next symbol moves up.
    const int display[] = {10, 1, 11, 2};
    std::copy(std::begin(display), std::end(display), paytable->nDisplaySymbol);
    paytable->nNumDisplaySymbols = 4;
    // A later record for the same symbol and count overwrites an earlier one; a two-reel pay gets a line.
    paytable->sRecord[paytable->nNumRecords++] = {PAY_TYPE_LINE,         2500, 2500, 0, 0, 5, 0,
                                                  {2, 2, 2, 2, 2, 0, 0}, 0,    0};
    // PAY_ANY in the last three places leaves two reels that must match, which the screen shows as
    // x2. Both records are appended at nNumRecords, so sRecord needs two free places.
    paytable->sRecord[paytable->nNumRecords++] = {
        PAY_TYPE_LINE, 2, 2, 0, 0, 5, 0, {2, 2, PAY_ANY, PAY_ANY, PAY_ANY, 0, 0}, 0, 0};
    ASSERT_TRUE(Open(SCENE_HELP, "CSceneTorvaneTokensHelp"));
    CSceneHelp* help = Help();
    EXPECT_EQ(help->GetPaySlotSymbol(0), 1);
    EXPECT_EQ(help->GetPaySlotSymbol(1), 2);
    EXPECT_EQ(help->GetPaySlotSymbol(2), 0);
    EXPECT_EQ(Text(help->GetPaySlotCounts(1)), "x5\nx4\nx3\nx2");
    // The appended 2500 replaces the table's 1000 for five of a kind, 200 and 50 come from the
    // untouched records, and the new two-reel pay adds the last line.
    EXPECT_EQ(Text(help->GetPaySlotPays(1)), "2500\n200\n50\n2");
    EXPECT_EQ(Symbols(help->GetPagePicture(0)).size(), 2u);
}

TEST_F(HelpTest, SpecialPageShowsTheWildThenScatterAndBonus) {
    ASSERT_TRUE(ReachLobby());
    // A symbol of 0 means there is none, and it is left out. With both present they share the
    // right side at 652.8 and 883.2; one alone sits at 768. The bonus keeps its larger factor,
    // 1.92 against 1.6, in either place.
    struct Case {
        int scatter, bonus;
        std::vector<eng::Vec2> at;
        std::vector<float> scales;
    } cases[] = {
        {11,
         10,
         {{256.0f, 107.0f}, {652.8f, 107.0f}, {883.2f, 107.0f}},
         {0.9f * 1.6f, 0.9f * 1.6f, 0.9f * 1.92f}},
        {11, 0, {{256.0f, 107.0f}, {768.0f, 107.0f}}, {0.9f * 1.6f, 0.9f * 1.6f}},
        {0, 10, {{256.0f, 107.0f}, {768.0f, 107.0f}}, {0.9f * 1.6f, 0.9f * 1.92f}},
    };
    for (const Case& c : cases) {
        Paytable()->nScatterSymbol = c.scatter;
        Paytable()->nBonusSymbol = c.bonus;
        ASSERT_TRUE(Open(SCENE_HELP, "CSceneTorvaneTokensHelp"));
        const std::vector<CMobSpriteSheet*> symbols = Symbols(Help()->GetPagePicture(3));
        ASSERT_EQ(symbols.size(), c.at.size()) << c.scatter << " " << c.bonus;
        for (size_t i = 0; i < symbols.size(); ++i) {
            EXPECT_NEAR(symbols[i]->getPositionX(), c.at[i].x, 1e-3) << i;
            EXPECT_FLOAT_EQ(symbols[i]->getPositionY(), c.at[i].y) << i;
            EXPECT_FLOAT_EQ(symbols[i]->getScaleX(), c.scales[i]) << i;
        }
    }
    // A second wild slot takes the next place along.
    Paytable()->nWildSymbol[1] = LS_SYM_SEVEN;
    // The last case left scatter 0 and bonus 10, so the three symbols are two wilds and the bonus.
    // The second wild stands 230.4 after the first, 256 + 230.4 = 486.4, the same step as from
    // 652.8 to 883.2.
    ASSERT_TRUE(Open(SCENE_HELP, "CSceneTorvaneTokensHelp"));
    const std::vector<CMobSpriteSheet*> symbols = Symbols(Help()->GetPagePicture(3));
    ASSERT_EQ(symbols.size(), 3u);
    EXPECT_NEAR(symbols[1]->getPositionX(), 486.4f, 1e-3);
}

TEST_F(HelpTest, PagingWrapsAroundBothWays) {
    ASSERT_TRUE(OpenHelp());
    g_pSoundList[kSoundButton]->Stop();
    Tap(kPrev);
    EXPECT_TRUE(g_pSoundList[kSoundButton]->IsPlaying());
    EXPECT_EQ(Help()->GetCurrentPage(), 4);
    EXPECT_EQ(VisiblePages(), std::vector<int>{4});
    Tap(kNext);
    EXPECT_EQ(VisiblePages(), std::vector<int>{0});
    // Starting from page 0, six steps forward pass the last page once and end on 1, which is where
    // the backward run below starts.
    for (int expected : {1, 2, 3, 4, 0, 1}) {
        Tap(kNext);
        EXPECT_EQ(VisiblePages(), std::vector<int>{expected});
    }
    for (int expected : {0, 4, 3}) {
        Tap(kPrev);
        EXPECT_EQ(VisiblePages(), std::vector<int>{expected});
    }
}

TEST_F(HelpTest, BackLeavesOnceForTheMachineThroughAQuarterSecondFade) {
    ASSERT_TRUE(OpenHelp());
    // The pointer is kept because the running scene during the fade is the transition, while the
    // direct calls below still need the help screen.
    CSceneHelp* help = Help();
    Tap(kBack);
    EXPECT_TRUE(help->IsLeaving());
    auto* fade = dynamic_cast<eng::TransitionScene*>(eng::Director::instance().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getKind(), 0);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.25f);
    // Pressed again (button or key) while the fade runs, nothing more happens.
    help->onBackButtonCallback(nullptr);
    help->onBackKey();
    // The first press has already built the one machine scene; a second press that got through
    // would raise the count to 2.
    EXPECT_EQ(screenstest::CTestMachine::s_nBuilt, 1);
    EXPECT_TRUE(RunUntil("CTestMachine", -1, 0.5f));
    EXPECT_EQ(screenstest::CTestMachine::s_nBuilt, 1);
}

TEST_F(HelpTest, BackKeyLeavesToo) {
    ASSERT_TRUE(OpenHelp());
    Back();
    Back();
    EXPECT_TRUE(RunUntil("CTestMachine", -1, 0.5f));
    EXPECT_EQ(screenstest::CTestMachine::s_nBuilt, 1);
}

// Help screens with other page lists.
class COnePageHelp : public CSceneHelp {
public:
    // SetFileList has to come before CSceneHelp::init, which builds the pages from that list; its
    // first argument must match the array's length. The array is static, so it stays valid after
    // init returns.
    bool init() override {
        static const SHelpScreenInfo pages[] = {{true, "ui_helpscreen_paylines.png"}};
        SetFileList(1, pages, g_sTT_SymbolInfo);
        return CSceneHelp::init();
    }
};
class CMissingPageHelp : public CSceneHelp {
public:
    bool init() override {
        static const SHelpScreenInfo pages[] = {{true, "ui_helpscreen_paylines.png"},
                                                {false, "ls_helpscreen_9.png"}};
        SetFileList(2, pages, g_sTT_SymbolInfo);
        return CSceneHelp::init();
    }
};

TEST_F(HelpTest, OnePageHidesPagingAndAMissingPictureBuildsNoScene) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Show(MobBuildScene<COnePageHelp>(true), "CSceneHelp"));
    CSceneHelp* help = Help();
    EXPECT_EQ(help->GetNumPages(), 1);
    EXPECT_EQ(help->GetPaySlotSymbol(0), 0) << "no template, no grid";
    auto items = help->GetButtonMenu()->getChildren();
    // Items 0 and 2 are the paging buttons and item 1 the way back; the size check is fatal
    // because all three are indexed.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(items[0]->isVisible());
    EXPECT_TRUE(items[1]->isVisible());
    EXPECT_FALSE(items[2]->isVisible());
    Tap(kNext);
    EXPECT_EQ(help->GetCurrentPage(), 0);

    // The second page's picture cannot be found, so init fails and no scene comes back; a caller
    // of MobBuildScene has to expect null.
    EXPECT_EQ(MobBuildScene<CMissingPageHelp>(true), nullptr);
}

}  // namespace
