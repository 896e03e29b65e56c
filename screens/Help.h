// The help screen: full-width pages shown one at a time, with previous, back and next buttons. Two
// kinds of page are templates on which the machine's symbols and pays are drawn from the live
// paytable, so the pay table always matches the math model.
#pragma once

#include "app/flow/SceneLayer.h"
#include "data/state/Globals.h"

class CMobButton;
class CMobMenu;
class CMobSprite;
struct sMobPaytableData;
struct sSymbolInfo;
namespace eng {
class Node;
class Ref;
}  // namespace eng

// One help page.
struct SHelpScreenInfo {
    bool bFromApp;            // in the application's "helpscreens" folder, else the machine's image folder
    const char* pszFileName;  // a template name gets "_<game code>.png" appended
};

constexpr int kMaxHelpPages = 8;
constexpr int kHelpPayGridSlots = 12;  // 3 columns x 4 rows

class CSceneHelp : public CSceneLayer {
public:
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onBackKey() override;
    const char* GetSceneClassName() const override { return "CSceneHelp"; }

    // Copies up to eight page descriptions and keeps the symbol table (entry s - 1 is symbol s).
    void SetFileList(int nCount, const SHelpScreenInfo* pPages, const sSymbolInfo* pSymbols);

    void onPrevButtonCallback(eng::Ref* pSender);
    void onBackButtonCallback(eng::Ref* pSender);
    void onNextButtonCallback(eng::Ref* pSender);

    int GetCurrentPage() const { return m_nCurrentPage; }
    int GetNumPages() const { return m_nNumPages; }
    CMobSprite* GetPagePicture(int nPage) const;
    bool IsLeaving() const { return m_bLeaving; }
    CMobMenu* GetButtonMenu() const { return m_pMenu; }

    // The pay template's grid: the display symbol in each slot, 0 for an empty slot.
    int GetPaySlotSymbol(int nSlot) const;
    // The pay template's count and pay labels of a slot (null for an empty slot).
    eng::Node* GetPaySlotCounts(int nSlot) const;
    eng::Node* GetPaySlotPays(int nSlot) const;

protected:
    // The symbols and pays drawn onto a pay-template page; false when a label cannot be made.
    bool DrawPayTemplate(CMobSprite* pPage, const sMobPaytableData& paytable);
    // The wild, scatter and bonus symbols drawn onto a special-symbol template page.
    void DrawSpecialTemplate(CMobSprite* pPage, const sMobPaytableData& paytable);
    // The symbol's animation centred at (x, y) of the page (picture coordinates, bottom-left
    // origin) at `scale` times the symbol's own scale; nothing when it cannot be loaded.
    void DrawSymbol(CMobSprite* pPage, int nSymbol, float x, float y, float scale);
    void ShowPage(int nPage);

    int m_nCurrentPage = 0;
    int m_nNumPages = 0;
    float m_fGlobalScale = 1.0f;
    SHelpScreenInfo m_sPages[kMaxHelpPages] = {};
    CMobSprite* m_pPages[kMaxHelpPages] = {};  // children of the layer
    const sSymbolInfo* m_pSymbols = nullptr;
    eGameScene m_eReturnScene = SCENE_GAME;
    bool m_bLeaving = false;

    CMobMenu* m_pMenu = nullptr;
    CMobButton* m_pPrev = nullptr;
    CMobButton* m_pBack = nullptr;
    CMobButton* m_pNext = nullptr;

    int m_nPaySlotSymbol[kHelpPayGridSlots] = {};
    eng::Node* m_pPaySlotCounts[kHelpPayGridSlots] = {};
    eng::Node* m_pPaySlotPays[kHelpPayGridSlots] = {};
};
