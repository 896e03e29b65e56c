// Long press on CMobMenu and the radio group's touch rules.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobRadioMenu.h"
#include "platform/engine/Sprite.h"

namespace {

using uitest::EngineScene;

// A 100 x 100 item whose lower-left corner is at (x, 0), counting its activations.
struct CountedItem {
    eng::MenuItemSprite* pItem = nullptr;
    int nActivated = 0;
    explicit CountedItem(float x) {
        pItem = eng::MenuItemSprite::create(eng::Sprite::createSolid({100, 100}, eng::Color3B::white()),
                                            nullptr, nullptr, [this](eng::Ref*) { ++nActivated; });
        pItem->setAnchorPoint({0, 0});
        pItem->setPosition({x, 0});
    }
};

struct HoldFixture {
    EngineScene engine;
    CountedItem a{0}, b{200};
    CMobMenu* pMenu = nullptr;
    std::vector<eng::Ref*> holds;
    HoldFixture() {
        pMenu = CMobMenu::menuWithItems(a.pItem, b.pItem, nullptr);
        pMenu->setMenuHoldButtonCallback([this](eng::Ref* pSender) { holds.push_back(pSender); });
        engine.scene()->addChild(pMenu);
    }
};

// 1/64 s frames add up to exactly 1.0 s after 64 of them.
constexpr float kFrame = 1.0f / 64.0f;

TEST(UiMenu, ItemsTakeZOrderByArgumentUpToTheFirstNull) {
    EngineScene engine;
    CountedItem a{0}, b{200}, c{400};
    CMobMenu* pMenu = CMobMenu::menuWithItems(a.pItem, b.pItem, nullptr, c.pItem);
    ASSERT_NE(pMenu, nullptr);
    ASSERT_EQ(pMenu->getChildrenCount(), 2u);
    EXPECT_EQ(a.pItem->getZOrder(), 0);
    EXPECT_EQ(b.pItem->getZOrder(), 1);
    EXPECT_EQ(c.pItem->getParent(), nullptr);
    EXPECT_EQ(CMobRadioMenu::create()->getChildrenCount(), 0u);
}

TEST(UiMenu, HoldFiresOnlyAfterMoreThanOneSecond) {
    HoldFixture f;
    f.engine.Press(50, 50);
    ASSERT_TRUE(f.pMenu->isHoldActive());
    f.engine.Step(kFrame, 64);
    EXPECT_EQ(f.pMenu->getHoldTime(), 1.0f);
    EXPECT_TRUE(f.holds.empty());
    EXPECT_TRUE(f.a.pItem->isSelected());

    f.engine.Step(kFrame);
    ASSERT_EQ(f.holds.size(), 1u);
    EXPECT_EQ(f.holds[0], f.a.pItem);
    EXPECT_FALSE(f.a.pItem->isSelected());

    f.engine.Step(kFrame, 100);
    f.engine.Move(60, 50);
    f.engine.Release(60, 50);
    EXPECT_EQ(f.holds.size(), 1u);
    EXPECT_EQ(f.a.nActivated, 0);
    EXPECT_FALSE(f.a.pItem->isSelected());
}

TEST(UiMenu, ShortPressActivatesAndNeverHolds) {
    HoldFixture f;
    f.engine.Press(50, 50);
    f.engine.Step(kFrame, 64);
    f.engine.Release(50, 50);
    f.engine.Step(kFrame, 100);
    EXPECT_EQ(f.a.nActivated, 1);
    EXPECT_TRUE(f.holds.empty());
    EXPECT_FALSE(f.pMenu->isHoldActive());
}

TEST(UiMenu, MovingToAnotherItemEndsTheTiming) {
    HoldFixture f;
    f.engine.Press(50, 50);
    f.engine.Step(kFrame, 10);
    f.engine.Move(70, 40);  // same item: still timing
    EXPECT_TRUE(f.pMenu->isHoldActive());
    f.engine.Move(250, 50);
    EXPECT_FALSE(f.pMenu->isHoldActive());
    EXPECT_TRUE(f.b.pItem->isSelected());
    f.engine.Step(kFrame, 100);
    EXPECT_TRUE(f.holds.empty());
    f.engine.Release(250, 50);
    EXPECT_EQ(f.b.nActivated, 1);
    EXPECT_EQ(f.a.nActivated, 0);
}

TEST(UiMenu, DeclinedTouchIsNotTimed) {
    HoldFixture f;
    f.engine.Press(500, 500);  // no item there
    EXPECT_FALSE(f.pMenu->isHoldActive());
    f.engine.Step(kFrame, 100);
    EXPECT_TRUE(f.holds.empty());
    f.engine.Release(500, 500);

    // A second finger is declined while the first is tracked and must leave the
    // first press alone: still timed, and activated when it lifts.
    eng::TouchDispatcher& touches = eng::Director::instance().getTouchDispatcher();
    f.engine.Press(50, 50);
    f.engine.Step(kFrame, 10);
    touches.touchBegan(2, {250, 50});
    EXPECT_TRUE(f.pMenu->isHoldActive());
    EXPECT_EQ(f.pMenu->getHoldTime(), 10 * kFrame);
    touches.touchEnded(2, {250, 50});
    f.engine.Release(50, 50);
    EXPECT_EQ(f.a.nActivated, 1);
    EXPECT_EQ(f.b.nActivated, 0);
    EXPECT_FALSE(f.a.pItem->isSelected());
}

TEST(UiMenu, AnItemMayRemoveItsOwnMenu) {
    // A callback that closes its popup frees the menu while the menu is still
    // handling the lift of the finger; both kinds must finish without touching it.
    for (bool bRadio : {false, true}) {
        EngineScene engine;
        CountedItem a{0};
        eng::Menu* pMenu = nullptr;
        if (bRadio) {
            auto* pRadio = CMobRadioMenu::create(a.pItem, nullptr);
            engine.scene()->addChild(pRadio);
            pRadio->SetSelectedItem(a.pItem);
            pMenu = pRadio;
        } else {
            pMenu = CMobMenu::menuWithItems(a.pItem, nullptr);
            engine.scene()->addChild(pMenu);
        }
        a.pItem->setCallback([&a, pMenu](eng::Ref*) {
            ++a.nActivated;
            pMenu->removeFromParent();
        });
        engine.Step(kFrame);  // the pool lets go of the new nodes: the scene holds them alone
        engine.Press(50, 50);
        engine.Release(50, 50);
        EXPECT_EQ(a.nActivated, 1) << bRadio;
        EXPECT_EQ(engine.scene()->getChildrenCount(), 0u) << bRadio;
    }
    // Likewise a hold receiver that closes the popup.
    EngineScene engine;
    CountedItem a{0};
    CMobMenu* pMenu = CMobMenu::menuWithItems(a.pItem, nullptr);
    engine.scene()->addChild(pMenu);
    int nHolds = 0;
    pMenu->setMenuHoldButtonCallback([&nHolds, pMenu](eng::Ref*) {
        ++nHolds;
        pMenu->removeFromParent();
    });
    engine.Step(kFrame);
    engine.Press(50, 50);
    engine.Step(kFrame, 70);
    engine.Release(50, 50);
    EXPECT_EQ(nHolds, 1);
    EXPECT_EQ(a.nActivated, 0);
    EXPECT_EQ(engine.scene()->getChildrenCount(), 0u);
}

struct RadioFixture {
    EngineScene engine;
    CountedItem a{0}, b{200}, c{400};
    CMobRadioMenu* pMenu = nullptr;
    RadioFixture() {
        pMenu = CMobRadioMenu::create(a.pItem, b.pItem, c.pItem, nullptr);
        engine.scene()->addChild(pMenu);
        pMenu->SetSelectedItem(a.pItem);
    }
    // Which items show the selected look, as "abc" flags.
    std::vector<bool> Looks() const {
        return {a.pItem->isSelected(), b.pItem->isSelected(), c.pItem->isSelected()};
    }
};

TEST(UiRadioMenu, ReleaseOutsideEveryItemChoosesTheTouchedItem) {
    RadioFixture f;
    f.engine.Press(250, 50);
    EXPECT_EQ(f.Looks(), (std::vector<bool>{false, true, false}));
    f.engine.Move(700, 500);
    f.engine.Release(700, 500);
    EXPECT_EQ(f.pMenu->getSelectedItem(), f.b.pItem);
    EXPECT_EQ(f.b.nActivated, 1);
    EXPECT_EQ(f.Looks(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(f.pMenu->getTrackedItem(), nullptr);
    EXPECT_EQ(f.pMenu->getState(), eng::Menu::State::Waiting);
}

TEST(UiRadioMenu, MovingFollowsTheFingerAndReleaseChoosesIt) {
    RadioFixture f;
    f.engine.Press(250, 50);
    f.engine.Move(450, 50);
    EXPECT_EQ(f.pMenu->getTrackedItem(), f.c.pItem);
    EXPECT_EQ(f.Looks(), (std::vector<bool>{false, false, true}));
    f.engine.Release(450, 50);
    EXPECT_EQ(f.pMenu->getSelectedItem(), f.c.pItem);
    EXPECT_EQ(f.c.nActivated, 1);
    EXPECT_EQ(f.b.nActivated, 0);
}

TEST(UiRadioMenu, ReleaseOverAnUntrackedItemKeepsTheChoice) {
    // Cases where the touch ends elsewhere without choosing: released over an
    // item the finger never moved to, and cancelled. Touching the current choice
    // itself must leave it on.
    for (float pressX : {250.0f, 50.0f}) {
        RadioFixture f;
        f.engine.Press(pressX, 50);
        f.engine.Release(450, 50);  // jumped to c with no move
        EXPECT_EQ(f.pMenu->getSelectedItem(), f.a.pItem) << pressX;
        EXPECT_EQ(f.Looks(), (std::vector<bool>{true, false, false})) << pressX;
        EXPECT_EQ(f.a.nActivated + f.b.nActivated + f.c.nActivated, 0);
    }
    for (float pressX : {250.0f, 50.0f}) {
        RadioFixture f;
        f.engine.Press(pressX, 50);
        f.pMenu->onTouchCancelled(nullptr);
        EXPECT_EQ(f.pMenu->getSelectedItem(), f.a.pItem) << pressX;
        EXPECT_EQ(f.Looks(), (std::vector<bool>{true, false, false})) << pressX;
        EXPECT_EQ(f.pMenu->getState(), eng::Menu::State::Waiting);
    }
}

TEST(UiRadioMenu, SetSelectedItemIsIgnoredWhileDisabled) {
    RadioFixture f;
    f.pMenu->setEnabled(false);
    f.pMenu->SetSelectedItem(f.c.pItem);
    EXPECT_EQ(f.pMenu->getSelectedItem(), f.a.pItem);
    f.pMenu->setEnabled(true);
    f.pMenu->SetSelectedItem(f.c.pItem);
    EXPECT_EQ(f.pMenu->getSelectedItem(), f.c.pItem);
    EXPECT_EQ(f.Looks(), (std::vector<bool>{false, false, true}));
}

}  // namespace
