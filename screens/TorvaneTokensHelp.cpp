/*
 * Fills in the shared help screen for one game: init() sets the page list, the symbol table and
 * the return scene first, so they are in place when CSceneHelp::init() runs.
 */
#include "screens/TorvaneTokensHelp.h"

#include "slot/LSMachineData.h"

const SHelpScreenInfo g_sTorvaneTokensHelpPages[5] = {
    {true, "ui_helpscreen_2_math_tmpl"}, {false, "ls_helpscreen_3.png"},       {false, "ls_helpscreen_4.png"},
    {true, "ui_helpscreen_1_math_tmpl"}, {true, "ui_helpscreen_paylines.png"},
};

eng::Scene* CSceneTorvaneTokensHelp::scene() {
    return MobBuildScene<CSceneTorvaneTokensHelp>(true);
}

bool CSceneTorvaneTokensHelp::init() {
    // The count must match the length of the page array.
    SetFileList(5, g_sTorvaneTokensHelpPages, g_sTT_SymbolInfo);
    m_eReturnScene = SCENE_GAME;
    return CSceneHelp::init();
}
