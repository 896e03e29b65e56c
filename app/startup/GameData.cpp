/*
 * Names the game and creates its math model, which UnloadGame deletes and nulls.
 */
#include <cstdio>

#include "app/startup/Startup.h"
#include "slot/LSMathModel.h"

void InitGameData() {
    std::snprintf(g_szGameName, sizeof g_szGameName, "%s", "Torvane Tokens");
    g_pCurrentMathModel = new CLSMathModel();
}

void UnloadGame() {
    delete g_pCurrentMathModel;
    g_pCurrentMathModel = nullptr;
}
