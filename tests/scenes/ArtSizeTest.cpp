// Art drawn no larger than it was made: at the 1024 x 768 frame, a pixel of a picture or of a bitmap
// font's page covers at most one pixel of the frame, so that nothing on screen is a picture blown up
// into blur. The double-up's stake box and the booster summary's points were.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/state/Globals.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/BMFont.h"
#include "platform/engine/Director.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture.h"
#include "tests/scenes/MachineTestSupport.h"
#include "tests/support/LayoutTestSupport.h"

namespace {

using machinetest::kLosing;
using machinetest::kSpin;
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

// Every visible picture and font of a screen's tree that is drawn enlarged, with its file and
// magnification.
void EnlargedArt(const eng::Node* node, std::vector<std::string>& out) {
    if (!node || !node->isVisible()) return;
    const Magnification m = ArtMagnification(node);
    if (m.x > 1.001f || m.y > 1.001f) {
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

// The screens a player meets from the start to the booster summary show no picture or font
// enlarged: the lobby with its one-time sale (the lobby's popup windows and sale pictures are
// drawn 1.25 times their size, from the 2x art), the idle machine, the win loop, the double-up,
// the booster popup and the booster summary.
TEST_F(ArtSizeTest, NoArtIsDrawnEnlargedFromTheLobbyToTheBoosterSummary) {
    bool sawSale = false, sawLobby = false;
    ASSERT_TRUE(OpenMachine(60.0f, [&] {
        const CSceneMenu* menu = Screen<CSceneMenu>();
        if (!menu) return;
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

}  // namespace
