// Art drawn no larger than it was made: at the 1024 x 768 frame, a pixel of a picture or of a bitmap
// font's page covers at most one pixel of the frame, so that nothing on screen is a picture blown up
// into blur. The double-up's stake box, the booster summary's points and the pick bonus's pots and
// emcee were.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/flow/SceneFactory.h"
#include "data/net/CMobServerTime.h"
#include "data/state/Globals.h"
#include "data/state/ProgressionLevels.h"
#include "lobby/DailySpin.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/sprites/MobSpriteSheet.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/BMFont.h"
#include "platform/engine/Director.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture.h"
#include "screens/Options.h"
#include "tests/features/PickBonusTestSupport.h"
#include "tests/lobby/StoreTestSupport.h"
#include "tests/scenes/MachineTestSupport.h"
#include "tests/support/LayoutTestSupport.h"

namespace {

using machinetest::kLobbyPopupClose;
using machinetest::kLosing;
using machinetest::kSpin;
using machinetest::kThreeBonus;
using machinetest::MachineTest;
using machinetest::Stops;
using scenetest::DesignPoint;
using G = CSceneGame;

constexpr Stops kThreePipes{{0, 0, 11, 0, 0}};  // three PIPE on line 10: 1,000 at 2.00 a line
constexpr DesignPoint kDoubleUp{784, 684};
constexpr DesignPoint kCollect{256, 288};  // the double-up's
constexpr DesignPoint kBooster{696, 31};
constexpr DesignPoint kExperienceChoice{278, 439};  // the popup's second radio button
constexpr DesignPoint kUse{362, 602};

// Frame pixels one pixel of a node's own art covers, across and up: its scale in the world, times
// the frame's pixels a point, over the art's pixels a point (2 for the 2x set). 0 for a node that
// draws no art of its own.
struct Magnification {
    float x = 0.0f, y = 0.0f;
};
Magnification ArtMagnification(const eng::Node* node) {
    float art = 0.0f;
    if (const auto* label = dynamic_cast<const eng::LabelBMFont*>(node)) {
        if (label->getFont()) art = label->getFont()->getArtScale();
    } else if (const auto* sprite = dynamic_cast<const eng::Sprite*>(node)) {
        if (sprite->getTexture()) art = sprite->getTexture()->getArtScale();
    }
    if (art <= 0.0f) return {};
    const eng::Affine t = node->getNodeToWorldTransform();
    const float frame = eng::Director::instance().getContentScaleFactor();
    return {std::hypot(t.a, t.b) * frame / art, std::hypot(t.c, t.d) * frame / art};
}

void ExpectNotEnlarged(const eng::Node* node, const char* what) {
    ASSERT_NE(node, nullptr) << what;
    const Magnification m = ArtMagnification(node);
    EXPECT_GT(m.x, 0.0f) << what << ": draws art";
    EXPECT_LE(m.x, 1.0f) << what << ": across";
    EXPECT_LE(m.y, 1.0f) << what << ": up";
}

class ArtSizeTest : public MachineTest {};

// The stake box at the top of the double-up is shown 600 x 62 points: its picture is made that size
// (the 400 x 62 blank box was stretched 1.5 times across), in the same place.
TEST_F(ArtSizeTest, DoubleUpStakeBoxIsMadeAtTheSizeItIsShown) {
    ASSERT_TRUE(OpenMachine());
    g_bEnableFeatures = false;
    ChooseStops(kThreePipes);
    Press(kSpin);
    ASSERT_EQ(StatesOf(PlayUntil(G::STATE_CYCLE_WINS)).back(), G::STATE_CYCLE_WINS);
    Tap(kDoubleUp);
    ASSERT_EQ(StatesOf(PlayUntil(G::STATE_DOUBLE_UP_WAIT, 1.0f)).back(), G::STATE_DOUBLE_UP_WAIT);
    const CMobSprite* box = Machine()->m_pDoubleUpStakeBox;
    ExpectNotEnlarged(box, "the stake box");
    const eng::Rect at = layouttest::WorldBox(box);
    EXPECT_NEAR(at.minX(), 212.0f, 0.01f);
    EXPECT_NEAR(at.maxX(), 812.0f, 0.01f);
    EXPECT_NEAR(at.maxY(), 768.0f - 1.0f, 0.01f) << "from design row 1";
    EXPECT_NEAR(at.size.height, 62.0f, 0.01f);
}

// The summary of a double-experience booster writes its points at 2.5 times the 48 font: from a font
// made at 120 (the 48 enlarged 2.5 times blurred), as wide as the enlarged text within a pixel a
// glyph, its shadow as far off.
TEST_F(ArtSizeTest, BoosterSummaryPointsAreSetInAFontMadeAtTheirSize) {
    ASSERT_TRUE(OpenMachine());
    g_bEnableFeatures = false;
    g_nNumWandsOwned = 1;
    Tap(kBooster);
    ASSERT_EQ(StatesOf(PlayUntil(G::STATE_CHOOSE_WAND, 1.0f)).back(), G::STATE_CHOOSE_WAND);
    Tap(kExperienceChoice);
    Tap(kUse);
    ASSERT_EQ(StatesOf(PlayUntil(G::STATE_IDLE, 1.0f)).back(), G::STATE_IDLE);
    g_nActiveWandSpinsLeft = 1;  // the booster's last spin
    ChooseStops(kLosing);
    Press(kSpin);
    ASSERT_EQ(StatesOf(PlayUntil(G::STATE_WAND_SUMMARY)).back(), G::STATE_WAND_SUMMARY);
    const CMobShadowLabelBMFont* points = Machine()->m_pWindowText[1];
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(machinetest::LabelText(points), "60") << "one spin of 30.00 at twice the experience";
    ExpectNotEnlarged(points->getLabel(), "the points");
    ExpectNotEnlarged(points->getShadowLabel(), "their shadow");

    // Against the text as it was: the 48 font at 2.5 times, centred on the same point.
    eng::LabelBMFont* was = eng::LabelBMFont::create("60", "assets/ui/fonts/hatten_white_48.fnt");
    ASSERT_NE(was, nullptr);
    const float wasWidth = was->getContentSize().width * 2.5f;
    const eng::Rect now = layouttest::LabelBox(points);
    EXPECT_NEAR(now.size.width, wasWidth, 2.0f);
    EXPECT_NEAR(now.size.height, was->getContentSize().height * 2.5f, 4.0f);
    EXPECT_NEAR(now.minX() + now.size.width / 2, 512.0f, 0.5f);
    const eng::Vec2 shadow = points->getShadowLabel()->convertToWorldSpace({0, 0}) -
                             points->getLabel()->convertToWorldSpace({0, 0});
    CMobShadowLabelBMFont* plain = CMobShadowLabelBMFont::create("60", "assets/ui/fonts/hatten_white_48.fnt");
    ASSERT_NE(plain, nullptr);
    const eng::Vec2 plainShadow = plain->getShadowLabel()->getPosition();
    EXPECT_NE(plainShadow.x, 0.0f);
    EXPECT_NEAR(shadow.x, 2.5f * plainShadow.x, 0.01f) << "a shadow label's offset at 2.5 times";
    EXPECT_NEAR(shadow.y, 2.5f * plainShadow.y, 0.01f);
}

// Pictures stretched across by design: the lobby's status-check bar fills across as the check goes
// on; only its height is art shown at a size.
bool IsFillBar(const eng::Node* node) {
    const auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    const std::string path = sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
    const std::string bar = "/ui_bar_white.png";
    return path.size() >= bar.size() && path.compare(path.size() - bar.size(), bar.size(), bar) == 0;
}

// Every visible picture and font of a screen's tree that is drawn enlarged, with its file and
// magnification. A button that breathes (grows a few hundredths and back, over and over) is left
// out: its art is shown at its size between the breaths.
void EnlargedArt(const eng::Node* node, std::vector<std::string>& out) {
    if (!node || !node->isVisible()) return;
    if (const auto* button = dynamic_cast<const CMobButton*>(node); button && button->isBouncing()) return;
    const Magnification m = ArtMagnification(node);
    if ((m.x > 1.001f && !IsFillBar(node)) || m.y > 1.001f) {
        std::string what;
        if (const auto* label = dynamic_cast<const eng::LabelBMFont*>(node))
            what = "'" + label->getString() + "' in " + label->getFont()->getPath();
        else if (const auto* sprite = dynamic_cast<const eng::Sprite*>(node))
            what = sprite->getTexture()->getPath();
        out.push_back(what + " at " + std::to_string(m.x) + " x " + std::to_string(m.y));
    }
    for (const eng::Node* child : node->getChildren()) EnlargedArt(child, out);
}
std::string EnlargedArtOnScreen() {
    std::vector<std::string> found;
    EnlargedArt(eng::Director::instance().getRunningScene(), found);
    std::string out;
    for (const std::string& f : found) out += f + "\n";
    return out;
}

// What EnlargedArtOnScreen finds over several frames, each finding once.
class EnlargedArtSeen {
public:
    void Scan() {
        std::vector<std::string> found;
        EnlargedArt(eng::Director::instance().getRunningScene(), found);
        for (std::string& f : found) {
            // One line a file: the magnification it reached first.
            const std::string file = f.substr(0, f.rfind(" at "));
            if (m_files.insert(file).second) m_lines += f + "\n";
        }
    }
    const std::string& Found() const { return m_lines; }

private:
    std::set<std::string> m_files;
    std::string m_lines;
};

// The screens a player meets from the start to the booster summary show no picture or font
// enlarged: the lobby with its status check and one-time sale (the lobby's popup windows and sale
// pictures are drawn 1.25 times their size, from the 2x art), the idle machine, the win loop, the
// double-up, the booster popup and the booster summary.
TEST_F(ArtSizeTest, NoArtIsDrawnEnlargedFromTheLobbyToTheBoosterSummary) {
    bool sawSale = false, sawLobby = false, sawCheck = false;
    EnlargedArtSeen check;
    ASSERT_TRUE(OpenMachine(60.0f, [&] {
        const CSceneMenu* menu = Screen<CSceneMenu>();
        if (!menu) return;
        if (menu->GetSceneState() == CSceneMenu::STATE_CHECK_ONLINE_STATUS) {
            sawCheck = true;
            check.Scan();
        }
        if (!sawSale && menu->GetSceneState() == CSceneMenu::STATE_SHOW_FIRST_TIME_SALE) {
            sawSale = true;
            EXPECT_EQ(EnlargedArtOnScreen(), "") << "the lobby's sale";
        } else if (!sawLobby && menu->GetSceneState() == CSceneMenu::STATE_IDLE) {
            sawLobby = true;
            EXPECT_EQ(EnlargedArtOnScreen(), "") << "the idle lobby";
        }
    }));
    EXPECT_TRUE(sawSale);
    EXPECT_TRUE(sawLobby);
    EXPECT_TRUE(sawCheck);
    EXPECT_EQ(check.Found(), "") << "the lobby's status check";
    Step(10);
    EXPECT_EQ(EnlargedArtOnScreen(), "") << "the idle machine";
    g_bEnableFeatures = false;
    ChooseStops(kThreePipes);
    Press(kSpin);
    ASSERT_EQ(StatesOf(PlayUntil(G::STATE_CYCLE_WINS)).back(), G::STATE_CYCLE_WINS);
    Step(10);
    EXPECT_EQ(EnlargedArtOnScreen(), "") << "the win loop";
    Tap(kDoubleUp);
    ASSERT_EQ(StatesOf(PlayUntil(G::STATE_DOUBLE_UP_WAIT, 1.0f)).back(), G::STATE_DOUBLE_UP_WAIT);
    Step(10);
    EXPECT_EQ(EnlargedArtOnScreen(), "") << "the double-up";
    Tap(kCollect);
    ASSERT_EQ(StatesOf(PlayUntil(G::STATE_IDLE, 5.0f)).back(), G::STATE_IDLE);
    g_nNumWandsOwned = 1;
    Tap(kBooster);
    ASSERT_EQ(StatesOf(PlayUntil(G::STATE_CHOOSE_WAND, 1.0f)).back(), G::STATE_CHOOSE_WAND);
    Step(10);
    EXPECT_EQ(EnlargedArtOnScreen(), "") << "the booster popup";
    Tap(kExperienceChoice);
    Tap(kUse);
    ASSERT_EQ(StatesOf(PlayUntil(G::STATE_IDLE, 1.0f)).back(), G::STATE_IDLE);
    g_nActiveWandSpinsLeft = 1;
    ChooseStops(kLosing);
    Press(kSpin);
    ASSERT_EQ(StatesOf(PlayUntil(G::STATE_WAND_SUMMARY)).back(), G::STATE_WAND_SUMMARY);
    Step(10);
    EXPECT_EQ(EnlargedArtOnScreen(), "") << "the booster summary";
}

// The pick bonus, both rounds from the intro to the outro: no picture or font enlarged on any frame
// (the pots are shown up to 3.05 times their 125-unit design and the emcee 2.56 times his, from
// frames made at 3.2 and 2.6 times), and the pots and the emcee in the place and at the size they
// always had.
class ArtSizeBonusTest : public featuretest::FeatureTest {};

TEST_F(ArtSizeBonusTest, NoArtIsDrawnEnlargedInThePickBonusAndItsPicturesKeepTheirPlaces) {
    using featuretest::B;
    ASSERT_TRUE(OpenMachine());
    g_bEnableFeatures = false;
    const unsigned seed = FindDrawSeed(3, [](const B& b) { return b.m_nRounds == 2; });
    ASSERT_NE(seed, 0u);
    ChooseStops(kThreeBonus);
    Press(kSpin);
    PlayUntil(G::STATE_BONUS_ENTER);
    OpenBonusWithSeed(seed);

    // A pot's design is 125 units square, shown 2.56 times at its place's scale from its top left
    // corner; the emcee's is 120 x 165, shown 2.56 times from (713, 344) or (-24, 344).
    auto expectShownAt = [](const eng::Node* node, int left, int top, float width, float height,
                            const char* what) {
        ASSERT_NE(node, nullptr) << what;
        const eng::Rect at = layouttest::WorldBox(node);
        const eng::Vec2 corner = MobDesignPoint(left, top);
        EXPECT_NEAR(at.minX(), corner.x, 0.01f) << what;
        EXPECT_NEAR(at.maxY(), corner.y, 0.01f) << what;
        EXPECT_NEAR(at.size.width, width, 0.01f) << what;
        EXPECT_NEAR(at.size.height, height, 0.01f) << what;
    };
    EnlargedArtSeen seen;
    bool sawRound[2] = {false, false}, sawOutro = false;
    std::size_t next = 0;
    const std::vector<int> order = featuretest::InOrder();
    ASSERT_TRUE(RunUntilTrue(
        [&] {
            if (IsShowing("CSceneTorvaneTokensGame")) return true;
            const B* bonus = Bonus();
            if (!bonus) return false;
            seen.Scan();
            const int round = bonus->m_nRound;
            if (bonus->m_eState == B::STATE_CHOOSE && !sawRound[round]) {
                sawRound[round] = true;
                const int pot =
                    round == 0 ? 9 : 0;  // a front pot of round 1 (scale 1), the big one of round 2
                const B::sPosition& p = B::s_Positions[round][pot];
                expectShownAt(bonus->m_pPots[pot], p.x, p.y, 125.0f * 2.56f * p.fScale,
                              125.0f * 2.56f * p.fScale, "a pot");
                expectShownAt(bonus->m_pEmcee, round == 0 ? 713 : -24, 344, 120.0f * 2.56f, 165.0f * 2.56f,
                              "the emcee");
            }
            sawOutro |= bonus->m_eState == B::STATE_OUTRO;
            if (bonus->m_eState == B::STATE_PICK && bonus->m_nPicksTaken < bonus->m_nPicks &&
                next < order.size()) {
                const DesignPoint p = PotPoint(round, order[next++]);
                m_driver->tap(p.x, p.y);
            }
            return false;
        },
        120.0f));
    EXPECT_TRUE(sawRound[0]);
    EXPECT_TRUE(sawRound[1]);
    EXPECT_TRUE(sawOutro);
    EXPECT_EQ(seen.Found(), "") << "the pick bonus";
}

// The level-up popup, the level-up wheel waiting, turning and counting its prize, and the machine
// after it show no picture or font enlarged.
TEST_F(ArtSizeTest, NoArtIsDrawnEnlargedOnTheLevelUpPopupAndWheel) {
    constexpr DesignPoint kLevelUpBonus{512, 598};
    constexpr DesignPoint kWheelSpin{913, 623};
    ASSERT_TRUE(OpenMachine());
    SetBalance(10000000);
    g_bEnableFeatures = false;
    g_nExperience = 100 * GetExperienceForLevel(10) - 1;  // level 10 awards a booster: the popup shows
    ChooseStops(kLosing);
    Press(kSpin);
    ASSERT_EQ(StatesOf(PlayUntil(G::STATE_LEVEL_UP_POPUP)).back(), G::STATE_LEVEL_UP_POPUP);
    Step(10);
    EXPECT_EQ(EnlargedArtOnScreen(), "") << "the level-up popup";
    Tap(kLevelUpBonus);
    ASSERT_EQ(StatesOf(PlayUntil(G::STATE_BONUS_ROUND, 1.0f)).back(), G::STATE_BONUS_ROUND);
    Step(10);
    EXPECT_EQ(EnlargedArtOnScreen(), "") << "the wheel waiting";
    Press(kWheelSpin);
    Step(20);
    EXPECT_EQ(EnlargedArtOnScreen(), "") << "the wheel turning";
    ASSERT_EQ(StatesOf(PlayUntil(G::STATE_BONUS_ROUND_OUTRO, 30.0f)).back(), G::STATE_BONUS_ROUND_OUTRO);
    Step(12);
    EXPECT_EQ(EnlargedArtOnScreen(), "") << "the wheel's count";
    ASSERT_EQ(StatesOf(PlayUntil(G::STATE_IDLE, 30.0f)).back(), G::STATE_IDLE);
    Step(10);
    EXPECT_EQ(EnlargedArtOnScreen(), "") << "the machine after the wheel";
}

// The lobby's self-promotion popup (its button is shown 1.125 times), the options with their
// information popup, every page of the help, the store's message window and the daily wheel show no
// picture or font enlarged.
TEST_F(ArtSizeTest, NoArtIsDrawnEnlargedOnTheLobbysPopupsAndScreens) {
    ASSERT_TRUE(RunUntilTrue(
        [&] {
            CSceneMenu* menu = Screen<CSceneMenu>();
            if (menu && menu->GetSceneState() == CSceneMenu::STATE_SHOW_FIRST_TIME_SALE)
                m_driver->tap(kLobbyPopupClose.x, kLobbyPopupClose.y);
            return menu && menu->GetSceneState() == CSceneMenu::STATE_IDLE;
        },
        60.0f));
    Screen<CSceneMenu>()->ShowNagPopup(MENU_POPUP_SELF_PROMO, CSceneMenu::STATE_IDLE_ENTER);
    Step(10);
    ASSERT_EQ(Screen<CSceneMenu>()->GetNagPopup(), MENU_POPUP_SELF_PROMO);
    EXPECT_EQ(EnlargedArtOnScreen(), "") << "the self-promotion popup";

    auto open = [&](eng::Scene* scene, const char* cls) {
        ASSERT_NE(scene, nullptr) << cls;
        eng::Director::instance().replaceScene(scene);
        ASSERT_TRUE(RunUntil(cls, -1, 2.0f)) << cls;
        Step(10);
    };
    open(SceneClassFactory(SCENE_OPTIONS), "CSceneOptions");
    EXPECT_EQ(EnlargedArtOnScreen(), "") << "the options";
    Tap({48, 32});  // the information button
    ASSERT_TRUE(RunUntil("CSceneOptions", CSceneOptions::STATE_SHOW_INFO_POPUP_WAIT, 1.0f));
    Step(10);
    EXPECT_EQ(EnlargedArtOnScreen(), "") << "the options' information popup";

    open(SceneClassFactory(SCENE_HELP), "CSceneTorvaneTokensHelp");
    for (int page = 1; page <= 6; ++page) {
        EXPECT_EQ(EnlargedArtOnScreen(), "") << "help page " << page;
        Tap({824, 733});  // next
        Step(5);
    }

    // Without billing the store says it is unavailable, in its message window (shown 1.3 times).
    open(SceneClassFactory(SCENE_STORE), "CSceneStore");
    ASSERT_TRUE(RunUntil("CSceneStore", CSceneStore::STATE_DISPLAY_MESSAGE_WAIT, 5.0f));
    Step(5);
    EXPECT_EQ(EnlargedArtOnScreen(), "") << "the store's message";

    CMobServerTime::getInstance()->setTime(1700000000ULL, 0, 0.0f);
    g_bServerTimeValid = true;
    g_dwLastDailySpinTime = 0;
    open(CSceneDailySpin::scene(), "CSceneDailySpin");
    ASSERT_TRUE(RunUntil("CSceneDailySpin", CSceneDailySpin::STATE_IDLE, 2.0f));
    EXPECT_EQ(EnlargedArtOnScreen(), "") << "the daily wheel";
    Tap({512, 384});  // spin
    Step(20);
    EXPECT_EQ(EnlargedArtOnScreen(), "") << "the daily wheel turning";
    ASSERT_TRUE(RunUntil("CSceneDailySpin", CSceneDailySpin::STATE_COLLECT, 30.0f));
    Step(10);
    EXPECT_EQ(EnlargedArtOnScreen(), "") << "the daily wheel's prize";
}

// The store's sections and its last-chance offer as a player opens them, with billing answering: no
// picture or font enlarged.
class ArtSizeStoreTest : public storetest::StoreTest {};

TEST_F(ArtSizeStoreTest, NoArtIsDrawnEnlargedInTheStoresSections) {
    ASSERT_TRUE(OpenStore());
    Step(10);
    EXPECT_EQ(EnlargedArtOnScreen(), "") << "the store's menu";
    Tap(storetest::kCoinsButton);
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_COINS_MENU));
    Step(10);
    EXPECT_EQ(EnlargedArtOnScreen(), "") << "the coins";
    Tap(storetest::kSectionBack);  // the last-chance offer comes first
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_LAST_CHANCE));
    Step(10);
    EXPECT_EQ(EnlargedArtOnScreen(), "") << "the last-chance offer";
    Tap(storetest::kLastChanceClose);
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_MAIN_MENU));
    Tap(storetest::kBoostersButton);
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_BOOSTER_MENU));
    Step(10);
    EXPECT_EQ(EnlargedArtOnScreen(), "") << "the boosters";
}

}  // namespace
