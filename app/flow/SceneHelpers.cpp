#include "app/flow/SceneHelpers.h"

#include <cstdio>
#include <utility>

#include "data/state/Globals.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"

const char* const kPublisherNotice = "(C) Quarrow Games";

CMobSprite* MobAddImage(eng::Node* pParent, const char* pszDir, const char* pszFile, int x, int y, float ax,
                        float ay, int z, float scale) {
    CMobSprite* sprite = CMobSprite::create(MobPath(pszDir, pszFile));
    if (!sprite) return nullptr;
    MobSetNodePosAnchorScaleContent(sprite, x, y, ax, ay, scale, scale);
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
    if (maxWidth > 0.0f && width > maxWidth) scale *= maxWidth / width;
    MobSetNodePosAnchorScaleCommon(pLabel, x, y, ax, ay, scale, scale);
}

CMobButton* MobMakeButton(const char* pszUp, const char* pszDown, const char* pszDisabled, int x, int y,
                          float ax, float ay, eng::MenuItem::Callback callback) {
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
