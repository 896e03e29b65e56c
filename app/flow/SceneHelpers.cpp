/*
 * Builds the pieces of a screen (images, labels, buttons, message boxes) from asset file names and
 * design coordinates. Each piece is created from a MobPath, placed, then added to its parent, and
 * a failed creation comes back as null. Images and buttons are placed with the content scale,
 * labels with the common scale. The larger helpers are composed of the smaller ones:
 * MobAddMessageBox puts an image, two labels and a button in one node, and MobAddLoadErrorBox
 * fills the box of MobCreateOkayBox.
 */
#include "app/flow/SceneHelpers.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "data/state/Globals.h"
#include "moblib/services/MobLastError.h"
#include "moblib/services/MobStrings.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobMessageBox.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/Scene.h"

// A const pointer at namespace scope is private to its file unless declared extern first, so this
// needs the header's declaration to be visible to other files.
const char* const kPublisherNotice = "(C) Quarrow Games";

CMobSprite* MobAddImage(eng::Node* pParent, const char* pszDir, const char* pszFile, int x, int y, float ax,
                        float ay, int z, float scale) {
    CMobSprite* sprite = CMobSprite::create(MobPath(pszDir, pszFile));
    if (!sprite) return nullptr;
    MobSetNodePosAnchorScaleContent(sprite, x, y, ax, ay, scale, scale);
    // With a null parent the sprite is returned placed but unattached, and the caller has to add
    // it.
    if (pParent) pParent->addChild(sprite, z);
    return sprite;
}

CMobShadowLabelBMFont* MobAddShadowLabel(eng::Node* pParent, const char* pszFont, const char* pszText, int x,
                                         int y, float ax, float ay, int z) {
    CMobShadowLabelBMFont* label = CMobShadowLabelBMFont::create(pszText, MobPath(g_szAppFontDir, pszFont));
    if (!label) return nullptr;
    MobSetNodePosAnchorScaleCommon(label, x, y, ax, ay, 1.0f, 1.0f);
    if (pParent) pParent->addChild(label, z);
    return label;
}

CMobShadowLabelBMFont* MobAddVersionLabel(eng::Node* pParent) {
    char text[256];
    // A text longer than 255 characters is cut, never written past the buffer.
    std::snprintf(text, sizeof text, "%s v%s Build %s  %s", g_szGameName, g_szVersion, g_szBuildVersion,
                  kPublisherNotice);
    CMobShadowLabelBMFont* label =
        MobAddShadowLabel(pParent, "calibri_bold_white_32.fnt", text, 512, 748, 0.5f, 0.0f, 2);
    if (!label) return nullptr;
    label->setAlignment(eng::TextAlignment::Left);
    label->setColor(eng::Color3B::white());
    label->setShadowColor(eng::Color3B(0, 0, 0));
    return label;
}

void MobFitLabel(CMobShadowLabelBMFont* pLabel, int x, int y, float ax, float ay, float scale,
                 float maxWidth) {
    if (!pLabel || !pLabel->getLabel()) return;
    // Design units and the label's own units are the same at the common scale.
    const float width = pLabel->getLabel()->getContentSize().width * scale;
    // Shrinks by the ratio of the limit to the scaled width. A label 800 wide at scale 0.5 takes
    // 400; with a limit of 300 the scale becomes 0.5 * 300 / 400 = 0.375, and 800 * 0.375 is
    // exactly 300.
    if (maxWidth > 0.0f && width > maxWidth) scale *= maxWidth / width;
    MobSetNodePosAnchorScaleCommon(pLabel, x, y, ax, ay, scale, scale);
}

CMobButton* MobMakeButton(const char* pszUp, const char* pszDown, const char* pszDisabled, int x, int y,
                          float ax, float ay, eng::MenuItem::Callback callback) {
    // The temporary MobPath objects live until the end of this whole statement, so the pointers
    // from c_str() stay valid during the call. The explicit c_str() is needed because a MobPath
    // and nullptr have no common type for the conditional.
    CMobButton* button = CMobButton::createWithFile(
        MobPath(g_szAppImageResDir, pszUp), pszDown ? MobPath(g_szAppImageResDir, pszDown).c_str() : nullptr,
        pszDisabled ? MobPath(g_szAppImageResDir, pszDisabled).c_str() : nullptr, std::move(callback));
    if (button) MobSetNodePosAnchorScaleContent(button, x, y, ax, ay, 1.0f, 1.0f);
    return button;
}

CMobButton* MobMakeStemButton(const char* pszStem, int x, int y, float ax, float ay,
                              eng::MenuItem::Callback callback) {
    char up[256], down[256], disabled[256];
    std::snprintf(up, sizeof up, "buttons/%s_up.png", pszStem);
    std::snprintf(down, sizeof down, "buttons/%s_down.png", pszStem);
    std::snprintf(disabled, sizeof disabled, "buttons/%s_disabled.png", pszStem);
    return MobMakeButton(up, down, disabled, x, y, ax, ay, std::move(callback));
}

MobMessageBox MobAddMessageBox(eng::Node* pParent, const MobMessageBoxLayout& layout, const char* pszTitle,
                               const char* pszText, eng::MenuItem::Callback onBack) {
    MobMessageBox box;
    eng::Node* node = eng::Node::create();
    if (!node) return box;
    // Attached before it is filled, so the failure path below can drop the node and what it holds
    // with one removeFromParent.
    pParent->addChild(node, 4999);
    if (eng::ColorLayer* dim = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 160))) node->addChild(dim, 0);
    CMobSprite* window = MobAddImage(node, g_szAppImageResDir, "ui_generic_window.png", 512, 384, 0.5f, 0.5f,
                                     1, layout.windowScale);
    box.pTitle = MobAddShadowLabel(node, "hatten_white_48.fnt", pszTitle, 512, layout.titleY, 0.5f, 0.5f, 4);
    box.pText = MobAddShadowLabel(node, "hatten_white_42.fnt", pszText, 512, layout.textY, 0.5f, 0.5f, 4);
    if (layout.centreLines) {
        // The labels are checked for null only further down, so either may still be null here.
        for (CMobShadowLabelBMFont* label : {box.pTitle, box.pText})
            if (label) label->setAlignment(eng::TextAlignment::Center);
    }
    CMobButton* back =
        MobMakeButton("buttons/ui_btn_window_back_up.png", "buttons/ui_btn_window_back_down.png", nullptr,
                      512, layout.buttonY, 0.5f, layout.buttonAnchorY, std::move(onBack));
    // A missing button also leaves the menu null, so the check below covers both. The dim layer is
    // not part of that check: the box is still shown without it.
    CMobMenu* menu = back ? CMobMenu::menuWithItems(back, nullptr) : nullptr;
    if (!window || !box.pTitle || !box.pText || !menu) {
        node->removeFromParent();
        // Returns a fresh struct rather than box, whose label pointers belong to the node just
        // removed.
        return {};
    }
    // At the origin, the button's design position is also its position within the box.
    menu->setPosition(0.0f, 0.0f);
    node->addChild(menu, 501);
    box.pBox = node;
    return box;
}

namespace {

// Takes the pointer by reference so that the static setting itself is replaced. The value is
// duplicated, which lets callers pass a temporary MobPath or a local buffer. It must not point
// into the old setting, which is freed first.
void SetBoxSetting(char*& pszSetting, const char* pszValue) {
    MobStrFree(pszSetting);
    pszSetting = MobStrDup(pszValue);
}

}  // namespace

CMobMessageBox* MobCreateOkayBox(const char* pszTitle, const char* pszText) {
    // The settings are static and outlive a box, so they are cleared before the new ones are
    // filled in, and create() comes last because it builds from them. Only button index 0 is set,
    // for the single okay button.
    CMobMessageBox::ClearSettings();
    SetBoxSetting(CMobMessageBox::s_pszTitleFontFile, MobPath(g_szAppFontDir, "calibri_bold_white_40.fnt"));
    SetBoxSetting(CMobMessageBox::s_pszTitleFontText, pszTitle);
    SetBoxSetting(CMobMessageBox::s_pszMessageFontFile, MobPath(g_szAppFontDir, "calibri_bold_white_36.fnt"));
    SetBoxSetting(CMobMessageBox::s_pszMessageFontText, pszText);
    SetBoxSetting(CMobMessageBox::s_pszBackgroundImage,
                  MobPath(g_szAppImageResDir, "ui_generic_window_big.png"));
    SetBoxSetting(CMobMessageBox::s_pszButtonUpFiles[0],
                  MobPath(g_szAppImageResDir, "buttons/ui_btn_okay_up.png"));
    SetBoxSetting(CMobMessageBox::s_pszButtonDownFiles[0],
                  MobPath(g_szAppImageResDir, "buttons/ui_btn_okay_down.png"));
    return CMobMessageBox::create();
}

CMobMessageBox* MobAddLoadErrorBox(eng::Node* pParent) {
    char error[256] = "";
    MobGetLastError(error);
    // Large enough for the longest error: 20 characters of fixed text, up to 255 of error and the
    // terminator make 276.
    char message[320];
    std::snprintf(message, sizeof message, "Unable to load file\n%s", error);
    CMobMessageBox* box = MobCreateOkayBox("ERROR", message);
    if (box) pParent->addChild(box, 10000);
    return box;
}
