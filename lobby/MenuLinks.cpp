/*
 * Finds out at compile time, by the presence of their headers, which screens exist; a scene
 * function without its screen returns null, so callers must check.
 */
#include "lobby/MenuLinks.h"

#if __has_include("lobby/DailySpin.h")
#include "lobby/DailySpin.h"
#define TORVANE_HAS_DAILY_SPIN 1
#endif
#if __has_include("screens/Share.h")
#include "screens/Share.h"
#define TORVANE_HAS_SHARE 1
#endif

int g_eStoreSectionStart = 0;

eng::Scene* MenuDailySpinScene() {
#ifdef TORVANE_HAS_DAILY_SPIN
    return CSceneDailySpin::scene();
#else
    return nullptr;
#endif
}

eng::Scene* MenuShareScene() {
#ifdef TORVANE_HAS_SHARE
    return CSceneShare::scene();
#else
    return nullptr;
#endif
}
