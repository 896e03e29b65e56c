/*
 * Builds the pay table screen from a page list and lets the player leaf through it. SetFileList
 * must come before init, which turns each stored description into a picture, draws on the template
 * pages if there is a paytable, and then adds the frame and the buttons. The pages stay loaded as
 * children of the layer; ShowPage hides the current one and shows another, so m_nCurrentPage must
 * match the visible page. The back button and the back key share one exit, guarded by m_bLeaving.
 */
#include "screens/Help.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/flow/SceneFactory.h"
#include "app/flow/SceneHelpers.h"
#include "app/flow/Transitions.h"
#include "app/startup/CommonSounds.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "slot/MathModel.h"

namespace {

constexpr int kPageTop = 66;  // design y of every page's top edge
constexpr int kButtonY = 733;
constexpr float kBackFade = 0.25f;

// "_ls" for this machine: the math model's game code in lower case.
void TemplateSuffix(char* out, std::size_t size) {
    const char* code = g_pCurrentMathModel ? g_pCurrentMathModel->GetGameCode() : kGameCode;
    char lower[16] = "";
    std::size_t i = 0;
    // Stops at 15 characters to leave room for the terminator; the longest suffix, an underscore
    // plus 15 characters plus ".png", then fits the caller's 24 bytes.
    for (; code[i] && i + 1 < sizeof lower; ++i)
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
    lower[i] = '\0';
    std::snprintf(out, size, "_%s.png", lower);
}

// The marker may stand anywhere in the name. All three kinds get the machine's suffix, but init
// draws only on the first two.
bool IsTemplate(const char* name) {
    return std::strstr(name, "_1_math_tmpl") || std::strstr(name, "_2_math_tmpl") ||
           std::strstr(name, "_3_math_tmpl");
}

}  // namespace

void CSceneHelp::SetFileList(int nCount, const SHelpScreenInfo* pPages, const sSymbolInfo* pSymbols) {
    if (nCount < 0) nCount = 0;
    if (nCount > kMaxHelpPages) nCount = kMaxHelpPages;
    // The structs are copied but not the file names they point to, so those strings must live
    // until init has read them.
    for (int i = 0; i < nCount; ++i) m_sPages[i] = pPages[i];
    m_nNumPages = nCount;
    m_pSymbols = pSymbols;
}

CMobSprite* CSceneHelp::GetPagePicture(int nPage) const {
    return nPage >= 0 && nPage < m_nNumPages ? m_pPages[nPage] : nullptr;
}

// 0 stands both for an empty slot and for a slot number outside the grid.
int CSceneHelp::GetPaySlotSymbol(int nSlot) const {
    return nSlot >= 0 && nSlot < kHelpPayGridSlots ? m_nPaySlotSymbol[nSlot] : 0;
}

eng::Node* CSceneHelp::GetPaySlotCounts(int nSlot) const {
    return nSlot >= 0 && nSlot < kHelpPayGridSlots ? m_pPaySlotCounts[nSlot] : nullptr;
}

eng::Node* CSceneHelp::GetPaySlotPays(int nSlot) const {
    return nSlot >= 0 && nSlot < kHelpPayGridSlots ? m_pPaySlotPays[nSlot] : nullptr;
}

bool CSceneHelp::init() {
    if (!CSceneLayer::init()) return false;
    const sMobPaytableData* paytable = g_pCurrentMathModel ? g_pCurrentMathModel->GetPaytableData() : nullptr;

    // 1-3. The pages, each with its drawings.
    for (int i = 0; i < m_nNumPages; ++i) {
        const SHelpScreenInfo& info = m_sPages[i];
        if (!info.pszFileName) return false;
        char name[256];
        std::snprintf(name, sizeof name, "%s", info.pszFileName);
        if (IsTemplate(name)) {
            char suffix[24];
            TemplateSuffix(suffix, sizeof suffix);
            // The limit given to strncat excludes the terminator it adds, hence the - 1. With game
            // code LS, "pay_2_math_tmpl" becomes "pay_2_math_tmpl_ls.png".
            std::strncat(name, suffix, sizeof name - std::strlen(name) - 1);
        }
        char path[512];
        if (info.bFromApp)
            std::snprintf(path, sizeof path, "%s/helpscreens/%s", g_szAppImageResDir, name);
        else
            std::snprintf(path, sizeof path, "%s/%s", g_szGameImageResDir, name);
        CMobSprite* page = CMobSprite::create(path);
        if (!page) return false;
        MobSetNodePosAnchorScaleContent(page, 0, kPageTop, 0.0f, 1.0f, 1.0f, 1.0f);
        page->setVisible(false);
        addChild(page, 0);
        m_pPages[i] = page;
        // Without a paytable the templates are shown as plain pictures and the pay slots stay
        // empty.
        if (!paytable) continue;
        if (std::strstr(info.pszFileName, "_1_math_tmpl")) DrawSpecialTemplate(page, *paytable);
        if (std::strstr(info.pszFileName, "_2_math_tmpl") && !DrawPayTemplate(page, *paytable)) return false;
    }

    // 4. The frame and the title.
    if (!MobAddImage(this, g_szAppImageResDir, "ui_generic_dash_top.png", 0, 0, 0.0f, 1.0f, 1000) ||
        !MobAddImage(this, g_szAppImageResDir, "ui_generic_dash_bottom.png", 0, 694, 0.0f, 1.0f, 1000) ||
        !MobAddImage(this, g_szAppImageResDir, "ui_blank_box.png", 512, 1, 0.5f, 1.0f, 1001))
        return false;
    CMobShadowLabelBMFont* title =
        MobAddShadowLabel(this, "hatten_white_48.fnt", "PAY TABLE", 512, 8, 0.5f, 1.0f, 1002);
    if (!title) return false;
    title->setAlignment(eng::TextAlignment::Center);

    // 5. The buttons.
    m_pPrev =
        MobMakeStemButton("ui_btn_prev", 200, kButtonY, 0.5f, 0.5f, this, &CSceneHelp::onPrevButtonCallback);
    m_pBack = MobMakeStemButton("ui_btn_window_back", 512, kButtonY, 0.5f, 0.5f, this,
                                &CSceneHelp::onBackButtonCallback);
    m_pNext =
        MobMakeStemButton("ui_btn_next", 824, kButtonY, 0.5f, 0.5f, this, &CSceneHelp::onNextButtonCallback);
    // Checked before the call below, whose item list ends at the first null: a missing button
    // would cut it short.
    if (!m_pPrev || !m_pBack || !m_pNext) return false;
    m_pMenu = CMobMenu::menuWithItems(m_pPrev, m_pBack, m_pNext, nullptr);
    if (!m_pMenu) return false;
    m_pMenu->setPosition(0.0f, 0.0f);
    addChild(m_pMenu, 2000);
    // With a single page there is nowhere to turn to, so just the back button is left.
    if (m_nNumPages < 2) {
        m_pPrev->setVisible(false);
        m_pNext->setVisible(false);
    }

    // 6. The first page, the frames, the log and the back key.
    m_nCurrentPage = 0;
    if (m_nNumPages > 0) m_pPages[0]->setVisible(true);
    if (g_pAnalytics) g_pAnalytics->logEventWithParam("Entered", "Entered", "Help_Game");
    setBackKeyEnabled(true);
    return true;
}

void CSceneHelp::onEnter() {
    CSceneLayer::onEnter();
    scheduleUpdate();
}

void CSceneHelp::onExit() {
    unscheduleUpdate();
    CSceneLayer::onExit();
}

void CSceneHelp::ShowPage(int nPage) {
    // Also keeps the remainder below from dividing by zero.
    if (m_nNumPages <= 0) return;
    if (m_pPages[m_nCurrentPage]) m_pPages[m_nCurrentPage]->setVisible(false);
    // C++ remainders keep the sign, so the count is added before the second one. With 5 pages, -1
    // gives 4 and 5 gives 0, which wraps both ways.
    m_nCurrentPage = (nPage % m_nNumPages + m_nNumPages) % m_nNumPages;
    if (m_pPages[m_nCurrentPage]) m_pPages[m_nCurrentPage]->setVisible(true);
}

void CSceneHelp::onPrevButtonCallback(eng::Ref*) {
    PlayButtonSound();
    ShowPage(m_nCurrentPage - 1);
}

void CSceneHelp::onNextButtonCallback(eng::Ref*) {
    PlayButtonSound();
    ShowPage(m_nCurrentPage + 1);
}

void CSceneHelp::onBackButtonCallback(eng::Ref*) {
    // The screen stays up during the fade, so a second press would otherwise start another scene
    // change.
    if (m_bLeaving) return;
    PlayButtonSound();
    MobFadeToScene(SceneClassFactory(m_eReturnScene), kBackFade);
    m_bLeaving = true;
}

void CSceneHelp::onBackKey() {
    onBackButtonCallback(nullptr);
}
