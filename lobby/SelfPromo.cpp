/*
 * Fills the self-promotion popup with one sibling game: a label naming it and a button whose
 * images come from sprite sheets loaded for the purpose. The row is sought from a random start
 * among games not yet shown; the shown flags and their count are globals, so the rotation outlives
 * a single popup. Building loads the sheets and raises a member flag, and unloading does nothing
 * unless that flag is up.
 */
#include "lobby/SelfPromo.h"

#include <cstdio>
#include <string>

#include "app/flow/SceneHelpers.h"
#include "data/state/Globals.h"
#include "lobby/Menu.h"
#include "lobby/MenuLabels.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/ads/MobGameAdInfo.h"
#include "moblib/services/MobDevice.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/Menu.h"
#include "platform/engine/SpriteFrame.h"
#include "slot/Random.h"

static_assert(kNumGameAds == kNumSelfPromoAds, "one shown flag per sibling game");

namespace {

constexpr int kSheets = 4;

std::string SheetPath(int n) {
    char file[64];
    std::snprintf(file, sizeof file, "buttons/ui_btn_ads_%d.plist", n);
    // The characters are copied into the returned string before the temporary path object is
    // destroyed.
    return MobPath(g_szAppImageResDir, file).c_str();
}

int SheetCount() {
    return MobLib::g_bIsLowRes ? 1 : kSheets;
}

}  // namespace

int MenuChooseSelfPromoRow() {
    const int start = static_cast<int>(MobRandom(kNumGameAds));
    int row = start;
    // The scan wraps past the table's end: from the last row it goes on to row 0.
    for (int i = 0; i < kNumGameAds; ++i) {
        const int candidate = (start + i) % kNumGameAds;
        if (!g_bSelfPromoAdShown[candidate]) {
            row = candidate;
            break;
        }
    }
    if (row == g_nOurGameAd) {
        g_bSelfPromoAdShown[row] = true;
        row = (row + 1) % kNumGameAds;
    }
    g_bSelfPromoAdShown[row] = true;
    if (g_nSelfPromoAdShownCount == kNumGameAds - 1) {
        g_nSelfPromoAdShownCount = 0;
        for (int i = 0; i < kNumGameAds; ++i) {
            // Flags and count are rebuilt together, so a new round starts with the installed games
            // already counted as shown.
            g_bSelfPromoAdShown[i] = MobIsAppInstalled(g_sGameAdInfo[i].szPackage);
            if (g_bSelfPromoAdShown[i]) ++g_nSelfPromoAdShownCount;
        }
    } else {
        ++g_nSelfPromoAdShownCount;
    }
    return row;
}

void CSceneMenu::BuildSelfPromoContents(eng::Node* pContainer, eng::Menu* pMenu) {
    m_nSelfPromoRow = MenuChooseSelfPromoRow();
    const sGameAdInfo& game = g_sGameAdInfo[m_nSelfPromoRow];
    char text[256];
    std::snprintf(text, sizeof text,
                  "IF YOU LIKE THIS GAME TRY\n\n%s\n\nTAP THE BUTTON TO THE LEFT\nTO INSTALL IT NOW",
                  game.szTitle);
    // Right of the game's button, inside the window.
    MenuAddLabel(pContainer, "hatten_white_48.fnt", text, 640, 340, 0.5f, 0.5f, 3, 0.9f, 440.0f);
    for (int n = 1; n <= SheetCount(); ++n) {
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile(SheetPath(n));
    }
    // Set before the button can fail, so the early return below still leaves the sheets marked for
    // unloading.
    m_bSelfPromoFramesLoaded = true;
    char up[64], down[64];
    std::snprintf(up, sizeof up, "ui_btn_ad_%s_up.png", game.szCode);
    std::snprintf(down, sizeof down, "ui_btn_ad_%s_down.png", game.szCode);
    CMobButton* button = CMobButton::create(up, down, this, &CSceneMenu::SelfPromoButtonCallback);
    if (!button || !pMenu) return;
    MobSetNodePosAnchorScaleContent(button, 300, 340, 0.5f, 0.5f, 1.125f, 1.125f);
    // The tag is one more than the row: row 0 gets tag 1.
    button->setTag(m_nSelfPromoRow + 1);
    pMenu->addChild(button);
}

void CSceneMenu::UnloadSelfPromoFrames() {
    if (!m_bSelfPromoFramesLoaded) return;
    m_bSelfPromoFramesLoaded = false;
    for (int n = 1; n <= SheetCount(); ++n) {
        eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(SheetPath(n));
    }
}
