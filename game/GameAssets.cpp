// The machine's symbols and sounds: the symbol animations, names and sounds, the spin-sound lists
// and the sounds the scene holds while it is shown.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/flow/SceneHelpers.h"
#include "data/state/Globals.h"
#include "data/state/ProgressionAnimation.h"
#include "game/GameScene.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobStrings.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sound/MobSoundManager.h"
#include "moblib/sprites/MobSpriteSheet.h"

// These slots are static, so all CSceneGame instances share them: CreateSceneSounds fills the null
// ones and DestroySceneSounds, on whichever instance, empties them.
CMobSound* CSceneGame::s_pGameAwardSoundList[kNumAwardSounds] = {};
CMobSound* CSceneGame::s_pSymbolSwapSounds[kNumSymbolSwapSounds] = {};
// Slot i of s_pGameAwardSoundList holds the sound of file i here, and m_nAwardTier indexes that
// list in SettlePendingWin, so a change of order changes the sound of a tier.
const char* const CSceneGame::s_szGameAwardSoundFiles[kNumAwardSounds] = {
    "ui_award_loop_1a.ogg", "ui_award_loop_1b.ogg", "ui_award_loop_1c.ogg", "ui_award_loop_1d.ogg",
    "ui_award_loop_4.ogg",  "ui_award_loop_5.ogg",  "ui_award_loop_6.ogg",  "ui_award_loop_large.ogg",
};
const char* const CSceneGame::s_szSymbolSwapSoundFiles[kNumSymbolSwapSounds] = {
    "ui_stab_1.ogg", "ui_stab_2.ogg", "ui_stab_3.ogg", "ui_stab_4.ogg", "ui_stab_5.ogg",
};

namespace {

CMobSound* CreateSound(const char* pszDir, const char* pszFile) {
    return CMobSoundManager::SharedSoundManager()->Create(MobPath(pszDir, pszFile), false);
}

// A sound made from a path kept whole (the spin lists keep their folder).
CMobSound* CreateSoundAt(const char* pszPath) {
    return pszPath ? CMobSoundManager::SharedSoundManager()->Create(pszPath, false) : nullptr;
}

void DestroySound(CMobSound*& pSound) {
    if (!pSound) return;
    CMobSoundManager::SharedSoundManager()->Destroy(pSound);
    pSound = nullptr;
}

// Copies up to kMaxSpinSounds paths and returns how many. The list must end in a null pointer,
// even a full one, since the entry is read before the count is tested; a null list gives 0. The
// old strings in ppOut are overwritten, not freed, so the caller empties it first.
int CopyList(const char* const* ppFiles, const char* pszDir, char** ppOut) {
    int n = 0;
    for (; ppFiles && ppFiles[n] && n < kMaxSpinSounds; ++n)
        ppOut[n] = MobStrDup(MobPath(pszDir, ppFiles[n]));
    return n;
}

}  // namespace

// Clears the whole of both arrays, whatever the counts say; the nulls keep a second call from
// freeing a string twice. Sounds already made from these paths stay.
void CSceneGame::FreeSpinSoundFiles() {
    for (int i = 0; i < kMaxSpinSounds; ++i) {
        MobStrFree(m_szSpinSoundFiles[i]);
        MobStrFree(m_szRespinSoundFiles[i]);
        m_szSpinSoundFiles[i] = nullptr;
        m_szRespinSoundFiles[i] = nullptr;
    }
    m_nSpinSoundCount = 0;
    m_nRespinSoundCount = 0;
}

void CSceneGame::SetSpinSoundFiles(const char* const* ppSpinFiles, const char* const* ppRespinFiles,
                                   bool bSpinFromApp, bool bRespinFromApp) {
    FreeSpinSoundFiles();
    char appReels[kAssetDirSize + 8];
    std::snprintf(appReels, sizeof appReels, "%s/reels", g_szAppSoundDir);
    // A list longer than the slots keeps its first kMaxSpinSounds entries.
    m_nSpinSoundCount = CopyList(ppSpinFiles, bSpinFromApp ? appReels : g_szGameSoundDir, m_szSpinSoundFiles);
    m_nRespinSoundCount =
        CopyList(ppRespinFiles, bRespinFromApp ? appReels : g_szGameSoundDir, m_szRespinSoundFiles);
    m_nNextSpinSound = 0;
    m_nNextRespinSound = 0;
}

bool CSceneGame::LoadSymbols(sSymbolInfo* pSymbols, const char* const* ppSoundFiles) {
    if (!pSymbols || !g_pCurrentMathModel) return false;
    m_pSymbolInfo = pSymbols;
    // s counts from 1 and the arrays from 0. The result is stored before the null test, so a
    // failed load leaves null in both places; symbols loaded before it stay loaded when
    // LoadSymbols returns false.
    auto load = [&](int s, bool bFromApp) {
        sSymbolInfo& info = pSymbols[s - 1];
        g_pSymbolNames[s - 1] = info.pName;
        CMobSpriteSheet* pAnim = CreateAnimation(info.pAnimFile, bFromApp, false);
        info.pAnimation = pAnim;
        m_pLoadedSymbols[s - 1] = pAnim;
        if (!pAnim) return false;
        pAnim->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // With bScaleXByY both axes take the Y factor: for fScale 1 and content scales 1.5 by 1.2
        // the width is scaled by 1.2, which keeps the symbol's proportions.
        pAnim->setScaleX(info.fScale *
                         (info.bScaleXByY ? MobLib::g_fContentScaleY : MobLib::g_fContentScaleX));
        pAnim->setScaleY(info.fScale * MobLib::g_fContentScaleY);
        pAnim->setVisible(false);
        return true;
    };
    // 1. The base symbols, from the machine's folders.
    const int nBase = g_pCurrentMathModel->GetNumBaseSymbols();
    for (int s = 1; s <= nBase && s <= LS_NUM_SYMBOL_SLOTS; ++s)
        if (pSymbols[s - 1].pAnimFile && !load(s, false)) return false;
    // 2. The feature symbols take their table entries, from the application's folders.
    if (g_bEnableFeatures) {
        // A type whose symbol number is outside 1 to LS_NUM_SYMBOL_SLOTS is skipped. The entry is
        // replaced before load, which reads its file and scale from there.
        for (int type = 0; type < 4; ++type) {
            const int s = g_pCurrentMathModel->GetFeatureSymbol(type);
            if (s < 1 || s > LS_NUM_SYMBOL_SLOTS) continue;
            pSymbols[s - 1] = g_sTT_FeatureSymbolInfo[type];
            if (!load(s, true)) return false;
        }
    }
    // 3. One sound per base symbol.
    for (int s = 1; s <= nBase && s <= LS_NUM_SYMBOL_SLOTS && ppSoundFiles && ppSoundFiles[s - 1]; ++s)
        m_pSymbolSounds[s - 1] = CreateSound(g_szGameSoundDir, ppSoundFiles[s - 1]);
    // Symbol sounds stop at the first null file name, and a sound that could not be made does not
    // fail the load: StopSymbolSound tests its slot.
    return true;
}

// Because only null slots are filled, a second call just closes gaps. It also means that
// SetSpinSoundFiles has to run first: a sound that exists is not replaced by a new list.
void CSceneGame::CreateSceneSounds() {
    for (int i = 0; i < kNumAwardSounds; ++i)
        if (!s_pGameAwardSoundList[i])
            s_pGameAwardSoundList[i] = CreateSound(g_szAppSoundDir, s_szGameAwardSoundFiles[i]);
    for (int i = 0; i < m_nSpinSoundCount; ++i)
        if (!m_pSpinSounds[i]) m_pSpinSounds[i] = CreateSoundAt(m_szSpinSoundFiles[i]);
    for (int i = 0; i < m_nRespinSoundCount; ++i)
        if (!m_pRespinSounds[i]) m_pRespinSounds[i] = CreateSoundAt(m_szRespinSoundFiles[i]);
    for (int i = 0; i < kNumSymbolSwapSounds; ++i)
        if (!s_pSymbolSwapSounds[i])
            s_pSymbolSwapSounds[i] = CreateSound(g_szAppSoundDir, s_szSymbolSwapSoundFiles[i]);
}

// The arrays are walked to their end rather than by count, so sounds of an earlier, longer list go
// too. The spin paths stay for CreateSceneSounds; the symbol sounds come from LoadSymbols and are
// not made again there.
void CSceneGame::DestroySceneSounds() {
    for (CMobSound*& pSound : s_pSymbolSwapSounds) DestroySound(pSound);
    for (CMobSound*& pSound : s_pGameAwardSoundList) DestroySound(pSound);
    for (CMobSound*& pSound : m_pSpinSounds) DestroySound(pSound);
    for (CMobSound*& pSound : m_pRespinSounds) DestroySound(pSound);
    for (CMobSound*& pSound : m_pSymbolSounds) DestroySound(pSound);
    m_nSymbolSound = -1;
    m_nSpinSoundPlaying = -1;
    m_nRespinSoundPlaying = -1;
}

void CSceneGame::PlayNextSpinSound(bool bFreeSpin) {
    int& next = bFreeSpin ? m_nNextRespinSound : m_nNextSpinSound;
    int& playing = bFreeSpin ? m_nRespinSoundPlaying : m_nSpinSoundPlaying;
    const int count = bFreeSpin ? m_nRespinSoundCount : m_nSpinSoundCount;
    CMobSound** ppSounds = bFreeSpin ? m_pRespinSounds : m_pSpinSounds;
    if (count <= 0) return;
    if (next < 0 || next >= count) next = 0;
    if (ppSounds[next]) ppSounds[next]->Play(false);
    playing = next;
    // With three sounds the order is 0, 1, 2, 0. A null slot is silent but still takes its turn.
    next = next + 1 >= count ? 0 : next + 1;
}

// Both lists are checked, as the caller does not say which kind of spin is ending.
void CSceneGame::StopSpinSounds() {
    if (m_nSpinSoundPlaying >= 0 && m_nSpinSoundPlaying < kMaxSpinSounds &&
        m_pSpinSounds[m_nSpinSoundPlaying])
        m_pSpinSounds[m_nSpinSoundPlaying]->Stop();
    if (m_nRespinSoundPlaying >= 0 && m_nRespinSoundPlaying < kMaxSpinSounds &&
        m_pRespinSounds[m_nRespinSoundPlaying])
        m_pRespinSounds[m_nRespinSoundPlaying]->Stop();
}

void CSceneGame::StopSymbolSound() {
    if (m_nSymbolSound >= 0 && m_nSymbolSound < LS_NUM_SYMBOL_SLOTS && m_pSymbolSounds[m_nSymbolSound])
        m_pSymbolSounds[m_nSymbolSound]->Stop();
    m_nSymbolSound = -1;
}
