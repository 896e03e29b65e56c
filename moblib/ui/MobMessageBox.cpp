/*
 * Builds a modal box from static strings and reports its end through one static flag. init runs
 * build, which stacks the overlay, background, labels and menu in one container and fills the menu
 * from the complete button pairs; a press then only raises the flag. The strings must be set
 * before scene() is called, since build reads them once, and the owner has to poll the flag and
 * take the scene away itself.
 */
#include "moblib/ui/MobMessageBox.h"

#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobStrings.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobPosition.h"
#include "platform/engine/Director.h"
#include "platform/engine/LabelBMFont.h"

char* CMobMessageBox::s_pszTitleFontFile = nullptr;
char* CMobMessageBox::s_pszTitleFontText = nullptr;
char* CMobMessageBox::s_pszMessageFontFile = nullptr;
char* CMobMessageBox::s_pszMessageFontText = nullptr;
char* CMobMessageBox::s_pszBackgroundImage = nullptr;
char* CMobMessageBox::s_pszButtonUpFiles[kButtonSlots] = {};
char* CMobMessageBox::s_pszButtonDownFiles[kButtonSlots] = {};
bool CMobMessageBox::s_bTimeToRemoveScene = false;

namespace {

constexpr int kCentreX = kMobDesignWidth / 2;
constexpr int kCentreY = kMobDesignHeight / 2;

void FreeSetting(char*& psz) {
    MobStrFree(psz);
    psz = nullptr;
}

// A node's own size in design units (its art's pixels at 1x), truncated.
int PixelWidth(const eng::Node* pNode) {
    return static_cast<int>(pNode->getContentSize().width);
}
int PixelHeight(const eng::Node* pNode) {
    return static_cast<int>(pNode->getContentSize().height);
}

// x of the j-th of n buttons across a window nWidth wide.
int ButtonX(int n, int j, int nWidth) {
    // A window 600 wide puts two buttons at 412 and 612, three at 362, 512 and 662, and a single
    // one at 512.
    if (n == 2) return j == 0 ? kCentreX - nWidth / 2 + nWidth / 3 : kCentreX + nWidth / 2 - nWidth / 3;
    if (n == 3) {
        if (j == 0) return kCentreX - nWidth / 2 + nWidth / 4;
        if (j == 2) return kCentreX + nWidth / 2 - nWidth / 4;
    }
    return kCentreX;
}

eng::LabelBMFont* CentredLabel(const char* pszText, const char* pszFont) {
    // A missing text or font is no error: build just leaves that label out.
    if (!pszText || !pszFont) return nullptr;
    eng::LabelBMFont* pLabel = eng::LabelBMFont::create(pszText, pszFont, eng::TextAlignment::Center);
    return pLabel;
}

}  // namespace

void CMobMessageBox::ClearSettings() {
    FreeSetting(s_pszTitleFontFile);
    FreeSetting(s_pszTitleFontText);
    FreeSetting(s_pszMessageFontFile);
    FreeSetting(s_pszMessageFontText);
    FreeSetting(s_pszBackgroundImage);
    for (int i = 0; i < kButtonSlots; ++i) {
        FreeSetting(s_pszButtonUpFiles[i]);
        FreeSetting(s_pszButtonDownFiles[i]);
    }
}

eng::Scene* CMobMessageBox::scene() {
    CMobMessageBox* pBox = create();
    if (!pBox) return nullptr;
    eng::Scene* pScene = eng::Scene::create();
    if (!pScene) {
        // init has already cleared the flag for the built box, so it is raised again; otherwise
        // the owner would wait for a box that is never shown.
        s_bTimeToRemoveScene = true;
        return nullptr;
    }
    pScene->addChild(pBox);
    return pScene;
}

CMobMessageBox* CMobMessageBox::create() {
    return eng::createAutoreleased<CMobMessageBox>();
}

bool CMobMessageBox::init() {
    if (eng::Layer::init() && build()) {
        setBackKeyEnabled(true);
        // Cleared only after a full build, so a press left over from the previous box cannot close
        // this one.
        s_bTimeToRemoveScene = false;
        return true;
    }
    // The owner sees the box as finished at once and moves on.
    setBackKeyEnabled(true);
    s_bTimeToRemoveScene = true;
    return false;
}

bool CMobMessageBox::build() {
    m_pContainer = eng::Node::create();
    if (!m_pContainer) return false;
    addChild(m_pContainer, 0);

    CMobSprite* pOverlay = CMobSprite::CreateTexture(0, 0, kMobDesignWidth, kMobDesignHeight, 0, 0, 0, 192);
    if (!pOverlay) return false;
    m_pContainer->addChild(pOverlay, 1);

    CMobSprite* pBackground = CMobSprite::create(s_pszBackgroundImage);
    if (!pBackground) return false;
    MobSetNodePosAnchorScaleContent(pBackground, kCentreX, kCentreY, 0.5f, 0.5f, 1.0f, 1.0f);
    m_pContainer->addChild(pBackground, 2);
    const int nWidth = PixelWidth(pBackground);
    const int nHeight = PixelHeight(pBackground);

    if (eng::LabelBMFont* pTitle = CentredLabel(s_pszTitleFontText, s_pszTitleFontFile)) {
        // Design y grows downward: a 400 high window and a 30 high title give 384 - 200 + 30 =
        // 214, half a title height of space above the text at 1x.
        MobSetNodePosAnchorScaleCommon(pTitle, kCentreX, kCentreY - nHeight / 2 + PixelHeight(pTitle), 0.5f,
                                       0.5f, 1.0f, 1.0f);
        m_pContainer->addChild(pTitle, 3);
    }
    if (eng::LabelBMFont* pMessage = CentredLabel(s_pszMessageFontText, s_pszMessageFontFile)) {
        MobSetNodePosAnchorScaleCommon(pMessage, kCentreX, kCentreY, 0.5f, 0.5f, 1.0f, 1.0f);
        m_pContainer->addChild(pMessage, 3);
    }

    m_pMenu = eng::Menu::create();
    if (!m_pMenu) return false;
    m_pMenu->setPosition(eng::Vec2(0.0f, 0.0f));
    m_pContainer->addChild(m_pMenu, 4);

    // Complete pairs are counted before any button is placed, because the spacing depends on the
    // total.
    int nButtons = 0;
    for (int i = 0; i < kButtonSlots; ++i)
        if (s_pszButtonUpFiles[i] && s_pszButtonDownFiles[i]) ++nButtons;

    int j = 0;
    for (int i = 0; i < kButtonSlots; ++i) {
        if (!s_pszButtonUpFiles[i] || !s_pszButtonDownFiles[i]) continue;
        const int nX = ButtonX(nButtons, j++, nWidth);
        eng::MenuItemImage* pButton =
            eng::MenuItemImage::create(s_pszButtonUpFiles[i], s_pszButtonDownFiles[i], {},
                                       [this](eng::Ref* pSender) { ButtonCallback(pSender); });
        if (!pButton) continue;
        // The centre sits one button height plus 8 above the window's lower edge: 384 + 200 - 60 -
        // 8 = 516 for a 60 high button in a 400 high window.
        MobSetNodePosAnchorScaleContent(pButton, nX, kCentreY + nHeight / 2 - PixelHeight(pButton) - 8, 0.5f,
                                        0.5f, 1.0f, 1.0f);
        pButton->setScale(MobLib::g_fContentScaleX);
        // Tags carry the slot, not the place in the row, so with slot 0 empty the first button is
        // 0x3001.
        pButton->setTag(kButtonTagBase + i);
        // j has already moved past this button, so 1 means the first in the row.
        if (j == 1) pButton->setShortcutKeys({eng::key::kEnter});  // the first button is the default
        m_pMenu->addChild(pButton, 5);
    }
    return true;
}

void CMobMessageBox::ButtonCallback(eng::Ref* pSender) {
    auto* pNode = dynamic_cast<eng::Node*>(pSender);
    if (!pNode) return;
    const int nTag = pNode->getTag();
    // Senders with other tags are ignored, and which button was pressed is not recorded here.
    if (nTag >= kButtonTagBase && nTag < kButtonTagBase + kButtonSlots) s_bTimeToRemoveScene = true;
}
