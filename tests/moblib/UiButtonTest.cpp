// CMobButton: the pulse, its stop and restart through the menu, and the labels.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobPosition.h"
#include "platform/engine/Sprite.h"

namespace {

using uitest::EngineScene;
using uitest::Fixture;

// Quarter-second frames keep the scale actions' end points exact.
constexpr float kQuarter = 0.25f;

// Puts one button in a menu in the running scene. The engine is the first member, so it exists
// before the button is made and is destroyed last.
struct ButtonFixture {
    EngineScene engine;
    CMobButton* pButton = nullptr;
    eng::Menu* pMenu = nullptr;
    explicit ButtonFixture(float fContentScale = 1.0f) {
        // Has to come before the button is made, which takes its resting scale from the content
        // scale.
        uitest::SavedMetrics::SetScale(fContentScale, fContentScale);
        pButton = CMobButton::createWithFile(Fixture("ui_button_up.png").c_str(),
                                             Fixture("ui_button_down.png").c_str(), nullptr,
                                             CMobButton::Callback{});
        pMenu = eng::Menu::create({pButton});
        // The scene holds the menu and the menu holds the button, which keeps the two raw pointers
        // valid.
        engine.scene()->addChild(pMenu);
    }
};

// The pulse multiplies the resting scale: 0.95 * 2 = 1.9 at its smallest and 1.05 * 2 = 2.1 at its
// largest. Each swing takes one second, or four quarter-second frames.
TEST(UiButton, PulseBreathesAroundTheRestingScale) {
    ButtonFixture f(2.0f);
    ASSERT_NE(f.pButton, nullptr);
    EXPECT_EQ(f.pButton->getBounceNormalScaleX(), 2.0f);
    f.pButton->setBouncing(true);
    EXPECT_TRUE(f.pButton->isBouncing());
    f.engine.Step(kQuarter, 4);
    EXPECT_FLOAT_EQ(f.pButton->getScaleX(), 0.95f * 2.0f);
    f.engine.Step(kQuarter, 4);
    EXPECT_FLOAT_EQ(f.pButton->getScaleY(), 1.05f * 2.0f);
    // A third swing back to the small end shows that the pulse repeats.
    f.engine.Step(kQuarter, 4);
    EXPECT_FLOAT_EQ(f.pButton->getScaleX(), 0.95f * 2.0f);
}

TEST(UiButton, DisablingStopsThePulseAndEnablingRestartsIt) {
    ButtonFixture f;
    f.pButton->setBouncing(true);
    // Stops in the middle of the first shrink, so the reset checked below has something to undo.
    f.engine.Step(kQuarter, 2);
    ASSERT_NE(f.pButton->getScaleX(), 1.0f);

    // The helper switches the menu and the buttons in it; the checks below look at both.
    MobSetMenuEnabled(f.pMenu, false);
    EXPECT_FALSE(f.pMenu->isEnabled());
    EXPECT_FALSE(f.pButton->isEnabled());
    EXPECT_FALSE(f.pButton->isBouncing());
    // The scale returns exactly to rest at once, without an action that eases it back.
    EXPECT_EQ(f.pButton->getScaleX(), 1.0f);
    EXPECT_EQ(f.pButton->getScaleY(), 1.0f);
    // Further frames must not move the scale, which shows that no pulse action was left running.
    f.engine.Step(kQuarter, 3);
    EXPECT_EQ(f.pButton->getScaleX(), 1.0f);

    // The wish to pulse outlives the disabling, so enabling is enough to start it. It begins from
    // rest, and four frames later it is at the small end again.
    MobSetMenuEnabled(f.pMenu, true);
    EXPECT_TRUE(f.pButton->isEnabled());
    EXPECT_TRUE(f.pButton->isBouncing());
    f.engine.Step(kQuarter, 4);
    EXPECT_FLOAT_EQ(f.pButton->getScaleX(), 0.95f);
}

TEST(UiButton, PulseEndedByACleanupStartsAgain) {
    ButtonFixture f;
    f.pButton->setBouncing(true);
    // Removal drops the menu's reference, and without this extra one the button could be freed
    // before it is added back.
    f.pButton->retain();
    f.pButton->removeFromParent();  // cleans up: its actions stop
    EXPECT_FALSE(f.pButton->isBouncing());
    f.pMenu->addChild(f.pButton);
    // The menu holds the button again, so the extra reference can be given up.
    f.pButton->release();
    // The button was never disabled here. Enabling it again still restarts a pulse that is wanted
    // but no longer running.
    f.pButton->setEnabled(true);
    EXPECT_TRUE(f.pButton->isBouncing());
    f.engine.Step(kQuarter, 4);
    EXPECT_FLOAT_EQ(f.pButton->getScaleX(), 0.95f);
}

TEST(UiButton, EnablingDoesNotStartAnUnwantedPulse) {
    ButtonFixture f;
    // No pulse was ever asked for, so a round of disabling and enabling must not start one.
    f.pButton->setEnabled(false);
    f.pButton->setEnabled(true);
    EXPECT_FALSE(f.pButton->isBouncing());
    // setBounce runs the pulse without making it a wish: disabling then ends it for good.
    f.pButton->setBounce(true);
    EXPECT_TRUE(f.pButton->isBouncing());
    f.pButton->setEnabled(false);
    f.pButton->setEnabled(true);
    // The pulse is running after the button was disabled and enabled, so a start through setBounce
    // carries across that pair of calls.
    EXPECT_TRUE(f.pButton->isBouncing());
    // After this call enabling leaves the button at rest.
    f.pButton->setBounce(false);
    f.pButton->setEnabled(true);
    EXPECT_FALSE(f.pButton->isBouncing());
}

TEST(UiButton, NewPulseSettingsApplyAtTheNextStart) {
    ButtonFixture f;
    f.pButton->setBouncing(true);
    // The three settings are changed while a pulse runs, and that pulse keeps the limits and
    // timing it was started with.
    f.pButton->setBounceScale(0.5f, 1.5f);
    f.pButton->setBounceTime(0.5f);
    f.pButton->setBounceNormalScale(2.0f);
    f.engine.Step(kQuarter, 4);
    EXPECT_FLOAT_EQ(f.pButton->getScaleX(), 0.95f);  // the running pulse is unchanged
    f.pButton->setBouncing(false);
    // Stopping already uses the new resting scale, although the pulse that was stopped ran around
    // 1.
    EXPECT_EQ(f.pButton->getScaleX(), 2.0f);
    f.pButton->setBouncing(true);
    // The time is per swing, so 0.5 s is two frames. The limits multiply the new resting scale: 2
    // * 0.5 = 1, then 2 * 1.5 = 3.
    f.engine.Step(kQuarter, 2);
    EXPECT_FLOAT_EQ(f.pButton->getScaleX(), 1.0f);
    f.engine.Step(kQuarter, 2);
    EXPECT_FLOAT_EQ(f.pButton->getScaleX(), 3.0f);
}

TEST(UiButton, LabelsSitOnEveryImage) {
    EngineScene engine;
    // Kept in a variable so that its children can be counted at the end, once the labels are gone.
    eng::Sprite* pDisabled = eng::Sprite::createSolid({40, 20}, eng::Color3B::white());
    CMobButton* pButton = CMobButton::create(eng::Sprite::createSolid({40, 20}, eng::Color3B::white()),
                                             eng::Sprite::createSolid({40, 20}, eng::Color3B::white()),
                                             pDisabled, CMobButton::Callback{});
    ASSERT_NE(pButton, nullptr);
    // Set before there is a font; the text is remembered and appears in the labels that setFont
    // makes.
    pButton->setText("Spin");
    ASSERT_TRUE(pButton->setFont(Fixture("ui_font.fnt").c_str()));

    struct Row {
        eng::LabelBMFont* pLabel;
        eng::Node* pImage;
        eng::Vec2 position;
        eng::Color3B color;
    };
    // The images are 40 by 20, so (20, 10) is the centre. The selected label sits one unit right
    // and one down from it, and the disabled one is grey.
    const Row rows[] = {
        {pButton->getNormalLabel(), pButton->getNormalImage(), {20, 10}, eng::Color3B::white()},
        {pButton->getSelectedLabel(), pButton->getSelectedImage(), {21, 9}, eng::Color3B::white()},
        {pButton->getDisabledLabel(), pButton->getDisabledImage(), {20, 10}, eng::Color3B(166, 166, 166)},
    };
    for (const Row& r : rows) {
        ASSERT_NE(r.pLabel, nullptr);
        // Each label is a child of its state's image, so it is shown and hidden together with that
        // image.
        EXPECT_EQ(r.pLabel->getParent(), r.pImage);
        EXPECT_EQ(r.pLabel->getZOrder(), 1000);
        EXPECT_EQ(r.pLabel->getPosition(), r.position);
        EXPECT_EQ(r.pLabel->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
        EXPECT_EQ(r.pLabel->getColor(), r.color);
        EXPECT_EQ(r.pLabel->getString(), "Spin");
    }

    pButton->setText("Stop");
    EXPECT_EQ(pButton->getSelectedLabel()->getString(), "Stop");
    // Null text is taken as empty text; the labels stay.
    pButton->setText(nullptr);
    EXPECT_EQ(pButton->getDisabledLabel()->getString(), "");

    EXPECT_FALSE(pButton->setFont(Fixture("ui_no_such.fnt").c_str()));
    // An unreadable font is a failure, but a null font is a valid request to remove the labels.
    ASSERT_TRUE(pButton->setFont(nullptr));
    EXPECT_EQ(pButton->getNormalLabel(), nullptr);
    // The label was taken out of the image as well, not just forgotten by the button.
    EXPECT_EQ(pDisabled->getChildrenCount(), 0u);
}

TEST(UiButton, MissingImagesLeaveTheStateWithout) {
    EngineScene engine;
    CMobButton* pButton = CMobButton::createWithFile(Fixture("ui_button_up.png").c_str(), nullptr, nullptr,
                                                     CMobButton::Callback{});
    ASSERT_NE(pButton, nullptr);
    EXPECT_NE(pButton->getNormalImage(), nullptr);
    EXPECT_EQ(pButton->getSelectedImage(), nullptr);
    // Setting a font succeeds although two states have no image; those states simply get no label.
    ASSERT_TRUE(pButton->setFont(Fixture("ui_font.fnt").c_str()));
    EXPECT_NE(pButton->getNormalLabel(), nullptr);
    EXPECT_EQ(pButton->getSelectedLabel(), nullptr);
}

// A plain class, not an engine object. It keeps each sender, so both the number of calls and the
// button passed can be checked.
struct Receiver {
    std::vector<eng::Ref*> senders;
    void SpinButtonCallback(eng::Ref* pSender) { senders.push_back(pSender); }
};

TEST(UiButton, CreatesFromCachedFramesAndSheetsWithATarget) {
    EngineScene engine;
    Receiver receiver;
    // The sheet's frames reach the cache first; the disabled frame is unknown,
    // so that state has no image.
    CMobButton* pButton =
        CMobButton::createWithSheet(Fixture("ui_frames.plist").c_str(), "spin_1.png", "spin_2.png",
                                    "no_such.png", &receiver, &Receiver::SpinButtonCallback);
    ASSERT_NE(pButton, nullptr);
    auto* pNormal = dynamic_cast<eng::Sprite*>(pButton->getNormalImage());
    ASSERT_NE(pNormal, nullptr);
    // In the sheet's texture x 16 belongs to spin_1.png, so the normal image is the frame asked
    // for.
    EXPECT_EQ(pNormal->getSpriteFrame()->getRect().origin.x, 16.0f);
    EXPECT_NE(pButton->getSelectedImage(), nullptr);
    EXPECT_EQ(pButton->getDisabledImage(), nullptr);
    // Runs the callback directly, with no touch or menu involved.
    pButton->activate();
    EXPECT_EQ(receiver.senders, (std::vector<eng::Ref*>{pButton}));

    // This overload names frames only and loads no sheet. It depends on createWithSheet above
    // having put them in the cache.
    CMobButton* pSecond =
        CMobButton::create("spin_10.png", "spin_2.png", &receiver, &Receiver::SpinButtonCallback);
    ASSERT_NE(pSecond, nullptr);
    pSecond->activate();
    EXPECT_EQ(receiver.senders.back(), pSecond);

    // A button without a target is still created, and activating it does nothing. The cast gives
    // the template its receiver type, which a bare nullptr could not.
    CMobButton* pQuiet = CMobButton::create("spin_10.png", "spin_2.png", static_cast<Receiver*>(nullptr),
                                            &Receiver::SpinButtonCallback);
    ASSERT_NE(pQuiet, nullptr);
    pQuiet->activate();
    EXPECT_EQ(receiver.senders.size(), 2u);
}

}  // namespace
