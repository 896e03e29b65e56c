// CMobMessageBox: buttons by filled slot with their tags and places, the
// labels' places, the callback and a box that cannot be built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "moblib/services/MobStrings.h"
#include "moblib/ui/MobMessageBox.h"
#include "platform/engine/LabelBMFont.h"

namespace {

using uitest::EngineScene;
using uitest::Fixture;

// Each setting gets its own heap copy. The string Fixture returns is a temporary that dies at the
// end of the statement, and MissingWindowFinishesAtOnce frees a setting with MobStrFree.
char* Dup(const std::string& s) {
    return MobStrDup(s.c_str());
}

// Fills the settings: the 200 x 100 window, the fixture font, and the given
// button slots with the 40 x 20 images.
void Configure(const std::vector<int>& slots) {
    // Only the listed slots are filled below, so a slot left over from an earlier case would show
    // up as an extra button.
    CMobMessageBox::ClearSettings();
    CMobMessageBox::s_pszBackgroundImage = Dup(Fixture("ui_window.png"));
    CMobMessageBox::s_pszTitleFontFile = Dup(Fixture("ui_font.fnt"));
    CMobMessageBox::s_pszTitleFontText = MobStrDup("ERROR");
    CMobMessageBox::s_pszMessageFontFile = Dup(Fixture("ui_font.fnt"));
    CMobMessageBox::s_pszMessageFontText = MobStrDup("Unable to load file");
    for (int slot : slots) {
        CMobMessageBox::s_pszButtonUpFiles[slot] = Dup(Fixture("ui_button_up.png"));
        CMobMessageBox::s_pszButtonDownFiles[slot] = Dup(Fixture("ui_button_down.png"));
    }
}

// Null stands for no scene, for a scene without exactly one child, and for a child of another
// type, so each test asserts the result before using it.
CMobMessageBox* BoxOf(eng::Scene* pScene) {
    if (!pScene || pScene->getChildrenCount() != 1) return nullptr;
    return dynamic_cast<CMobMessageBox*>(pScene->getChildren()[0]);
}

// Exact float comparison is fine here, since the expected places are whole numbers.
struct Button {
    int tag;
    float x, y;
    bool operator==(const Button& o) const { return tag == o.tag && x == o.x && y == o.y; }
};
// GoogleTest picks this up to print a mismatch as tag and place instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Button& b) {
    return os << "{" << b.tag << " at " << b.x << "," << b.y << "}";
}

TEST(UiMessageBox, ButtonsByFilledSlot) {
    // Window 200 x 100 at the centre; buttons 20 high sit at design y
    // 384 + 50 - 20 - 8 = 406, engine y 362.
    struct Case {
        std::vector<int> slots;
        std::vector<Button> want;
    };
    // The tag follows the slot number, 12288 + slot, while x follows how many slots are filled.
    // Slots 0 and 2 keep the tags 12288 and 12290, but close up to 512 - 34 and 512 + 34; with
    // slot 1 filled as well the step is 50 and slot 0 moves out to 462. With no slots the box is
    // still built, with an empty menu.
    const Case cases[] = {
        {{1}, {{12289, 512, 362}}},
        {{0, 2}, {{12288, 478, 362}, {12290, 546, 362}}},
        {{0, 1, 2}, {{12288, 462, 362}, {12289, 512, 362}, {12290, 562, 362}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        EngineScene engine;
        Configure(c.slots);
        // Set beforehand so that the check below proves scene() itself clears the flag.
        CMobMessageBox::s_bTimeToRemoveScene = true;
        CMobMessageBox* pBox = BoxOf(CMobMessageBox::scene());
        ASSERT_NE(pBox, nullptr);
        EXPECT_FALSE(CMobMessageBox::s_bTimeToRemoveScene);
        EXPECT_TRUE(pBox->isBackKeyEnabled());
        std::vector<Button> got;
        for (eng::Node* pChild : pBox->getMenu()->getChildren()) {
            got.push_back({pChild->getTag(), pChild->getPositionX(), pChild->getPositionY()});
            EXPECT_EQ(pChild->getZOrder(), 5);
        }
        EXPECT_EQ(got, c.want) << c.slots.size() << " slots";
    }
    // The settings are static and outlive the test.
    CMobMessageBox::ClearSettings();
}

TEST(UiMessageBox, LayoutOfOverlayWindowAndLabels) {
    EngineScene engine;
    Configure({0});
    CMobMessageBox* pBox = BoxOf(CMobMessageBox::scene());
    ASSERT_NE(pBox, nullptr);
    eng::Node* pContainer = pBox->getContainer();
    ASSERT_EQ(pContainer->getParent(), pBox);

    // Children by z-order: overlay 1, window 2, title and message 3, menu 4.
    std::vector<int> zs;
    std::vector<eng::LabelBMFont*> labels;
    for (eng::Node* pChild : pContainer->getChildren()) {
        zs.push_back(pChild->getZOrder());
        if (auto* pLabel = dynamic_cast<eng::LabelBMFont*>(pChild)) labels.push_back(pLabel);
    }
    // The overlay and the window are fetched by index 0 and 1 below, which relies on this order.
    // The two labels share z-order 3, and the title is expected first.
    EXPECT_EQ(zs, (std::vector<int>{1, 2, 3, 3, 4}));

    eng::Node* pOverlay = pContainer->getChildren()[0];
    EXPECT_EQ(pOverlay->getContentSize(), eng::Size(1024, 768));
    EXPECT_EQ(pOverlay->getOpacity(), 192);
    // Design y runs downwards from the top, so design (0, 0) becomes engine y 768 - 0 = 768.
    EXPECT_EQ(pOverlay->getPosition(), eng::Vec2(0, 768));

    eng::Node* pWindow = pContainer->getChildren()[1];
    // The middle of the screen reads the same in both directions: 768 - 384 = 384.
    EXPECT_EQ(pWindow->getPosition(), eng::Vec2(512, 384));
    EXPECT_EQ(pWindow->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));

    // The title sits at design y 384 - 50 + its 12-unit height = 346.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->getString(), "ERROR");
    EXPECT_EQ(labels[0]->getPosition(), eng::Vec2(512, 768 - 346));
    EXPECT_EQ(labels[1]->getString(), "Unable to load file");
    EXPECT_EQ(labels[1]->getPosition(), eng::Vec2(512, 384));
    EXPECT_EQ(pBox->getMenu()->getPosition(), eng::Vec2(0, 0));
    CMobMessageBox::ClearSettings();
}

TEST(UiMessageBox, OnlyTheBoxButtonsFinishIt) {
    EngineScene engine;
    Configure({0});
    CMobMessageBox* pBox = BoxOf(CMobMessageBox::scene());
    ASSERT_NE(pBox, nullptr);
    // A plain node outside the menu serves as the sender, so only its tag can decide the outcome.
    eng::Node* pOther = eng::Node::create();
    // 0x2FFF and 0x3003 lie just outside the button tags 0x3000 to 0x3002, which are 12288 to
    // 12290 in decimal.
    for (int tag : {0x2FFF, 0x3003, -1}) {
        pOther->setTag(tag);
        pBox->ButtonCallback(pOther);
        EXPECT_FALSE(CMobMessageBox::s_bTimeToRemoveScene) << tag;
    }
    pBox->ButtonCallback(nullptr);
    EXPECT_FALSE(CMobMessageBox::s_bTimeToRemoveScene);
    for (int tag : {0x3000, 0x3001, 0x3002}) {
        // Without this reset the first accepted tag would hide a failure of the later ones.
        CMobMessageBox::s_bTimeToRemoveScene = false;
        pOther->setTag(tag);
        pBox->ButtonCallback(pOther);
        EXPECT_TRUE(CMobMessageBox::s_bTimeToRemoveScene) << tag;
    }

    // Pressing the real button gets there too.
    CMobMessageBox::s_bTimeToRemoveScene = false;
    eng::MenuItem* pButton = dynamic_cast<eng::MenuItem*>(pBox->getMenu()->getChildren()[0]);
    ASSERT_NE(pButton, nullptr);
    pButton->activate();
    EXPECT_TRUE(CMobMessageBox::s_bTimeToRemoveScene);
    CMobMessageBox::ClearSettings();
}

TEST(UiMessageBox, MissingWindowFinishesAtOnce) {
    EngineScene engine;
    Configure({0});
    // Configure made this copy, so it is freed before the pointer is overwritten.
    MobStrFree(CMobMessageBox::s_pszBackgroundImage);
    CMobMessageBox::s_pszBackgroundImage = Dup(Fixture("ui_no_such.png"));
    CMobMessageBox::s_bTimeToRemoveScene = false;
    // No box means no button that could set the flag, so scene() has to set it as well as return
    // null.
    EXPECT_EQ(CMobMessageBox::scene(), nullptr);
    EXPECT_TRUE(CMobMessageBox::s_bTimeToRemoveScene);
    CMobMessageBox::ClearSettings();
}

}  // namespace
