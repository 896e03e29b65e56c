/*
 * Sets up the "LS" machine by handing its shared tables to the setters of the generic model, and
 * picks special decks to suit the active reel set. SelectDeck reads the current RTP, so it has to
 * run after SetRTP; a later change of RTP leaves the earlier deck in place.
 */
#include "slot/LSMathModel.h"

CLSMathModel::CLSMathModel() {
    m_pPaytable = new CMobPaytable(&g_sLS_Paytable, false);
    SetGameCode("LS");
    m_nFreespinMult = 3;
    m_nMaxFreespins = 59;
    // A local copy is needed because SetReelTables takes writable pointer slots, while those of
    // g_pLS_ReelSets are const.
    SMobReelData* sets[LS_NUM_REEL_SETS];
    for (int i = 0; i < LS_NUM_REEL_SETS; ++i) sets[i] = g_pLS_ReelSets[i];
    SetReelTables(LS_NUM_REEL_SETS, sets, 94);
    SetBonusInfo(3, 2, g_sLS_BonusInfo3, nullptr);
    SetBonusInfo(4, 2, g_sLS_BonusInfo4, nullptr);
    SetBonusInfo(5, 2, g_sLS_BonusInfo5, nullptr);
}

void CLSMathModel::SelectDeck(eMobSpecialDeckType eType) {
    const int rtp = m_nCurrentRTP;
    switch (eType) {
    case DECK_FIRST_FIVE_OF_A_KIND:
        if (rtp == 92)
            SetDeck(5, g_sLS_First5OfAKindDeck92);
        else if (rtp == 94)
            SetDeck(5, g_sLS_First5OfAKindDeck94);
        else
            SetDeck(0, nullptr);
        break;
    case DECK_FREE_SPINS:
        if (rtp == 92)
            SetDeck(2, g_sLS_FreeSpinDeck92);
        else if (rtp == 94)
            SetDeck(2, g_sLS_FreeSpinDeck94);
        else
            SetDeck(0, nullptr);
        break;
    case DECK_EVERY_SPIN_A_WIN:
        if (rtp == 94)
            SetDeck(3, g_sLS_EverySpinAWinDeck94);
        else
            SetDeck(0, nullptr);
        break;
    default:
        SetDeck(0, nullptr);
        break;
    }
}
