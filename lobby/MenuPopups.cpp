// The lobby's popups: the nag popups, the news popup, the status-check popup, the message box and
// the network popup. Each is a container over a dimmed screen holding a window, labels and a menu.
#include <algorithm>
#include <cstdio>

#include "app/flow/SceneHelpers.h"
#include "app/startup/CommonSounds.h"
#include "data/server/CAppceleratorWrapper.h"
#include "data/state/Globals.h"
#include "data/state/ProgressionSales.h"
#include "lobby/Menu.h"
#include "lobby/MenuLabels.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobPurge.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"

namespace {

// Nag popup windows: centred here, 1.25 wide and 1.25 high (1.5 high for the rate popup).
constexpr int kWindowX = 512;
constexpr int kWindowY = 350;
constexpr float kWindowScale = 1.25f;
constexpr float kRateWindowScaleY = 1.5f;

// Where a window lies in the design space.
struct sWindowBox {
    // Design units with y growing downwards, so top is smaller than bottom.
    int left, top, right, bottom;
};

// Room kept around a popup picture, and below it for its go button, in design units.
constexpr float kPopupMargin = 24.0f;
// Taken off the picture's height limit only when the popup has a link and so a go button.
constexpr float kGoButtonRoom = 96.0f;

// The box is centred on (x, y). Without a window it falls back to 600 by 380, unscaled, so that
// text and buttons still get sensible places: around (512, 350) that gives left 212, top 160,
// right 812, bottom 540.
sWindowBox BoxAround(const eng::Node* window, int x, int y, float scaleX, float scaleY) {
    const int w = window ? static_cast<int>(window->getContentSize().width * scaleX) : 600;
    const int h = window ? static_cast<int>(window->getContentSize().height * scaleY) : 380;
    return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}

// A centred label at depth 3, kept within maxWidth design units.
CMobShadowLabelBMFont* AddText(eng::Node* parent, const char* font, const char* text, int x, int y,
                               float scale = 1.0f, float maxWidth = 0.0f) {
    return MenuAddLabel(parent, font, text, x, y, 0.5f, 0.5f, 3, scale, maxWidth);
}

// Any multiplier other than 2 or 3 gets the burst without a number.
const char* SaleBurstFile(int multiplier) {
    switch (multiplier) {
    case 2:
        return "store/ui_store_sale_burst_2x.png";
    case 3:
        return "store/ui_store_sale_burst_3x.png";
    default:
        return "store/ui_store_sale_burst.png";
    }
}

}  // namespace

// ---- Shared pieces --------------------------------------------------------------------------------

eng::Node* CSceneMenu::CreatePopupBase(int nAlpha) {
    // The container comes back without a parent; the caller adds it to the scene at the depth it
    // wants. nAlpha is the dimming out of 255: 128 covers about half, 176 about 69 percent. It is
    // cut to eight bits, so 256 would wrap to 0.
    eng::Node* container = eng::Node::create();
    if (!container) return nullptr;
    container->addChild(CMobSprite::CreateTexture(0, 0, 1024, 768, 0, 0, 0, static_cast<uint8_t>(nAlpha)), 0);
    return container;
}

eng::Menu* CSceneMenu::AddPopupMenu(eng::Node* pContainer) {
    CMobMenu* menu = CMobMenu::createWithItems({});
    if (!menu) return nullptr;
    // With the menu at the container's origin, button positions are the same design coordinates as
    // those of the window and labels.
    menu->setPosition(0.0f, 0.0f);
    // Depth 4 puts the buttons above the window (1), its overlays (2) and the text (3).
    pContainer->addChild(menu, 4);
    return menu;
}

CMobButton* CSceneMenu::AddPopupButton(eng::Menu* pMenu, const char* pszUp, const char* pszDown, int x, int y,
                                       void (CSceneMenu::*pfn)(eng::Ref*), float fScale) {
    // Accepts a null menu, so callers can pass on what AddPopupMenu returned without a test. The
    // result may be null as well, and must be checked before a tag or a key is set on it.
    if (!pMenu) return nullptr;
    char up[128], down[128];
    // The names are relative to the buttons folder. The buffer holds 127 characters, 8 of them the
    // folder prefix, so a name longer than 119 would be cut and its file not found.
    std::snprintf(up, sizeof up, "buttons/%s", pszUp);
    std::snprintf(down, sizeof down, "buttons/%s", pszDown);
    CMobButton* button = CMobButton::createWithFile(MobPath(g_szAppImageResDir, up),
                                                    MobPath(g_szAppImageResDir, down), this, pfn);
    if (!button) return nullptr;
    MobSetNodePosAnchorScaleContent(button, x, y, 0.5f, 0.5f, fScale, fScale);
    pMenu->addChild(button);
    return button;
}

// The menu is a child of the container and goes with it, so both pointers are cleared together.
// Calling this with nothing shown does nothing. It leaves m_bPopupShowing and m_eState alone;
// those belong to the callers.
void CSceneMenu::RemovePopup() {
    if (m_pPopupContainer) m_pPopupContainer->removeFromParent(true);
    m_pPopupContainer = nullptr;
    m_pPopupMenu = nullptr;
}

// ---- Nag popups -------------------------------------------------------------------------------------

void CSceneMenu::ShowNagPopup(eMenuPopup ePopup, eMenuState eReturnState) {
    // Keeps the lobby's own buttons from being pressed behind the popup.
    DisableAllButtons();
    m_eNagPopup = ePopup;
    // Kept until HideNagPopup puts it into m_eState. This method does not set m_eState itself; the
    // callers set their waiting state after it returns. The store sale, for example, waits in
    // STATE_DISPLAY_STORE_SALE_POPUP and resumes at its EXIT state.
    m_eNagReturnState = eReturnState;
    // Nag and news popups share one container pointer, so an earlier popup has to go before the
    // pointer is replaced.
    RemovePopup();
    m_pPopupContainer = CreatePopupBase(128);
    if (m_pPopupContainer) {
        addChild(m_pPopupContainer, 3000);
        m_pPopupMenu = AddPopupMenu(m_pPopupContainer);
        BuildNagPopupContents(ePopup, m_pPopupContainer, m_pPopupMenu);
    }
    m_bPopupShowing = true;
}

// Ends the nag popup and resumes the chain at the stored return state. Called with no nag popup
// up, it would still jump to the last return state, which is why the shared callbacks test
// m_eNagPopup first.
void CSceneMenu::HideNagPopup() {
    m_bPopupShowing = false;
    m_eNagPopup = MENU_POPUP_NONE;
    RemovePopup();
    UnloadSelfPromoFrames();
    // Purging comes after the popup's nodes and the self-promo frames are gone, so that they no
    // longer hold the textures they used.
    MobPurgeData(MOB_PURGE_TEXTURES);
    m_fNagTimer = 0.0f;
    // A caller that wants to go elsewhere has to set m_eState after this call, not before.
    m_eState = m_eNagReturnState;
}

void CSceneMenu::BuildNagPopupContents(eMenuPopup ePopup, eng::Node* pContainer, eng::Menu* pMenu) {
    // Indexed by the value of ePopup, so the order must follow eMenuPopup and a new kind needs an
    // entry here. MENU_POPUP_PRESET_SALE does not read the table: its picture is named by the
    // preset.
    static const char* const kWindows[] = {
        "ui_window_blank.png",        "ui_window_share.png",
        "ui_window_store.png",        "ui_window_update.png",
        "ui_window_update.png",       "ui_window_coin_sale.png",
        "ui_window_special_sale.png", nullptr,
        "ui_window_blank.png",
    };
    const float scaleY = ePopup == MENU_POPUP_RATE ? kRateWindowScaleY : kWindowScale;
    CMobSprite* window = nullptr;
    // Null without a fetcher; both uses below are guarded. Only the preset sale popup uses it.
    const sPresetSaleInfo* preset = g_pAppcelerator ? g_pAppcelerator->GetPresetSale() : nullptr;
    if (ePopup == MENU_POPUP_PRESET_SALE) {
        // Without a preset or a picture name the window stays null, and the box below falls back
        // to its fixed size.
        if (preset && preset->szImage) {
            char file[128];
            std::snprintf(file, sizeof file, "preset_sales/%s", preset->szImage);
            window = CMobSprite::create(MobPath(g_szAppImageResDir, file));
        }
    } else {
        window = CMobSprite::create(MobPath(g_szAppImageResDir, kWindows[ePopup]));
    }
    if (window) {
        MobSetNodePosAnchorScaleContent(window, kWindowX, kWindowY, 0.5f, 0.5f, kWindowScale, scaleY);
        pContainer->addChild(window, 1);
    }
    // The contents are placed from this box, so they follow the size of the picture. With the
    // fallback box the bottom is 540, which puts buttonY at 470 and textWidth at 600 - 80 = 520.
    const sWindowBox box = BoxAround(window, kWindowX, kWindowY, kWindowScale, scaleY);
    const int buttonY = box.bottom - 70;
    const float textWidth = static_cast<float>(box.right - box.left - 80);

    switch (ePopup) {
    case MENU_POPUP_RATE: {
        char title[64];
        // The fixed words take 22 of the 63 usable characters; a version text longer than 41 is
        // cut, not overrun.
        std::snprintf(title, sizeof title, "What's New in Version %s", g_szVersion);
        // The narrower limit leaves 90 units free on each side of the centred title, which keeps
        // it clear of the close button centred 36 units from the right edge.
        AddText(pContainer, "futura_gold_bold_64.fnt", title, kWindowX, box.top + 60, 2.0f / 3.0f,
                textWidth - 100);
        AddText(pContainer, "calibri_bold_white_36.fnt", g_pWhatsNewText, kWindowX, box.top + 170, 1.0f,
                textWidth);
        AddText(pContainer, "calibri_bold_white_44.fnt", "Enjoying Torvane Tokens?", kWindowX, box.top + 300,
                1.0f, textWidth);
        AddText(pContainer, "calibri_bold_white_36.fnt", "Please tell us how we're doing.", kWindowX,
                box.top + 350, 1.0f, textWidth);
        AddPopupButton(pMenu, "ui_btn_rate_up.png", "ui_btn_rate_down.png", kWindowX, buttonY,
                       &CSceneMenu::PopupRateCallback);
        break;
    }
    case MENU_POPUP_SHARE:
        // The three share buttons stand 200 units apart at x 312, 512 and 712, placed from the
        // window's centre and not from its box.
        AddPopupButton(pMenu, "ui_btn_facebook_up.png", "ui_btn_facebook_down.png", kWindowX - 200,
                       kWindowY + 30, &CSceneMenu::FacebookCallback, 0.7f);
        AddPopupButton(pMenu, "ui_btn_twitter_up.png", "ui_btn_twitter_down.png", kWindowX, kWindowY + 30,
                       &CSceneMenu::TwitterCallback, 0.7f);
        AddPopupButton(pMenu, "ui_btn_email_up.png", "ui_btn_email_down.png", kWindowX + 200, kWindowY + 30,
                       &CSceneMenu::EmailCallback, 0.7f);
        break;
    case MENU_POPUP_STORE:
        // BuyButtonCallback hides this popup itself and leaves g_eStoreSectionStart as it was,
        // unlike the two sale callbacks, which choose a section.
        AddPopupButton(pMenu, "ui_btn_store_up.png", "ui_btn_store_down.png", kWindowX, buttonY,
                       &CSceneMenu::BuyButtonCallback);
        break;
    case MENU_POPUP_FORCED_UPDATE:
    case MENU_POPUP_OPTIONAL_UPDATE:
        // Both kinds share layout and button; the forced one differs in its text and in getting no
        // close button below.
        AddText(pContainer, "calibri_bold_white_36.fnt",
                ePopup == MENU_POPUP_FORCED_UPDATE
                    ? "THIS UPDATE IS REQUIRED FOR ALL PLAYERS.\nYOUR PROGRESS WILL BE SAVED."
                    : "AN UPDATE IS AVAILABLE THAT IMPROVES THE GAME.\nYOUR PROGRESS WILL BE SAVED.",
                kWindowX, kWindowY + 20, 1.0f, textWidth);
        AddPopupButton(pMenu, "ui_btn_update_up.png", "ui_btn_update_down.png", kWindowX, buttonY,
                       &CSceneMenu::UpdateButtonCallback);
        break;
    case MENU_POPUP_COIN_SALE:
        // Other sale types show the window without an overlay. Depth 2 lays the overlay over the
        // window but under text and buttons.
        if (g_eSaleType == 2 || g_eSaleType == 3) {
            const char* overlay = g_eSaleType == 2 ? "ui_sale_overlay_2x.png" : "ui_sale_overlay_3x.png";
            MobAddImage(pContainer, g_szAppImageResDir, overlay, kWindowX, kWindowY, 0.5f, 0.5f, 2,
                        kWindowScale);
        }
        AddPopupButton(pMenu, "ui_btn_buy_coins_up.png", "ui_btn_buy_coins_down.png", kWindowX, buttonY,
                       &CSceneMenu::PopupBuyCallback);
        break;
    case MENU_POPUP_FIRST_TIME_SALE:
        AddPopupButton(pMenu, "ui_btn_store_up.png", "ui_btn_store_down.png", kWindowX, buttonY,
                       &CSceneMenu::PopupFirstTimeSaleCoinsBuyCallback);
        break;
    case MENU_POPUP_PRESET_SALE:
        if (preset) {
            // Anchored at its centre on the window's top left corner, so the burst sticks out over
            // both edges.
            MobAddImage(pContainer, g_szAppImageResDir, SaleBurstFile(preset->eSaleType), box.left, box.top,
                        0.5f, 0.5f, 2, 0.75f);
            if (preset->szTitle && preset->szTitle[0]) {
                char title[128];
                // The added line takes 5 of the 127 usable characters, so a title longer than 122
                // loses the end of the word SALE.
                std::snprintf(title, sizeof title, "%s\nSALE", preset->szTitle);
                AddText(pContainer, "futura_gold_bold_64.fnt", title, kWindowX, kWindowY - 40, 1.0f, 560.0f);
            }
        }
        AddPopupButton(pMenu, "ui_btn_store_up.png", "ui_btn_store_down.png", kWindowX, buttonY,
                       &CSceneMenu::BuyButtonCallback);
        break;
    case MENU_POPUP_SELF_PROMO:
        BuildSelfPromoContents(pContainer, pMenu);
        break;
    default:
        break;
    }
    // With no close button and no Enter shortcut, the forced update offers only its update button;
    // CloseShownPopup refuses to close it too.
    if (ePopup != MENU_POPUP_FORCED_UPDATE)
        if (CMobButton* close = AddPopupButton(pMenu, "ui_btn_x.png", "ui_btn_x.png", box.right - 36,
                                               box.top + 36, &CSceneMenu::ClosePopupCallback))
            close->setShortcutKeys({eng::key::kEnter});
}

// ---- News (the generic popup) ---------------------------------------------------------------------

void CSceneMenu::ShowGenericPopup(const char* pszImage, const char* pszLink, bool bScaleContent,
                                  void (CSceneMenu::*pfnCallback)(eng::Ref*)) {
    RemovePopup();
    CMobSprite* image = CMobSprite::create(pszImage);
    // Returning early leaves m_bPopupShowing unset. OnStateShowNewsPopupEnter relies on that to
    // tell that nothing was shown, keeps the news number unused and moves on.
    if (!image) return;
    m_pPopupContainer = CreatePopupBase(176);
    if (!m_pPopupContainer) return;
    addChild(m_pPopupContainer, 3000);
    // A picture larger than the screen is shown smaller, so that it and its buttons stay on screen
    // (the close button sits inside its top right corner, the go button below it).
    const eng::Size size = image->getContentSize();
    const float maxWidth = 1024.0f - 2 * kPopupMargin;
    // 720 units without a link, 624 with one.
    const float maxHeight = 768.0f - 2 * kPopupMargin - (pszLink ? kGoButtonRoom : 0.0f);
    float fit = 1.0f;
    if (size.width > maxWidth) fit = maxWidth / size.width;
    // Computed afresh from the picture's own height, since this limit is the tighter one here. A
    // 1200 by 900 picture with a link first gets 976 / 1200 = 0.813, still 732 high, and then 624
    // / 900 = 0.693, which makes it 832 by 624. fit starts at 1, so small pictures are not
    // enlarged.
    if (size.height * fit > maxHeight) fit = maxHeight / size.height;
    if (bScaleContent)
        MobSetNodePosAnchorScaleContent(image, 512, 386, 0.5f, 0.5f, fit, fit);
    else
        MobSetNodePosAnchorScaleCommon(image, 512, 386, 0.5f, 0.5f, fit, fit);
    m_pPopupContainer->addChild(image, 1);
    // Uses the same fit as the picture. At the full height of 624 the bottom lies at 386 + 312 =
    // 698, which puts the centre of the go button at 738, still on the 768 high screen.
    const sWindowBox box = BoxAround(image, 512, 386, fit, fit);
    m_pPopupMenu = AddPopupMenu(m_pPopupContainer);
    // The link only decides whether there is a go button; it is not stored.
    // STATE_SHOW_NEWS_LINK_ENTER asks the fetcher for it again.
    if (pszLink) {
        if (CMobButton* go = AddPopupButton(m_pPopupMenu, "ui_btn_go_up.png", "ui_btn_go_down.png", 512,
                                            box.bottom + 40, pfnCallback))
            go->setTag(kTagGo);
    }
    if (CMobButton* close = AddPopupButton(m_pPopupMenu, "ui_btn_x.png", "ui_btn_x.png", box.right - 20,
                                           box.top + 20, pfnCallback)) {
        // Both buttons call the same callback, which tells them apart by tag; without one the
        // press would be ignored.
        close->setTag(kTagClose);
        close->setShortcutKeys({eng::key::kEnter});
    }
    // Set last, once the popup is really in the scene, because the caller takes it as the sign of
    // success.
    m_bPopupShowing = true;
}

void CSceneMenu::HideGenericPopup() {
    RemovePopup();
    m_bPopupShowing = false;
    // Only a default: the news callbacks set their own state after this call to continue the
    // chain.
    m_eState = STATE_IDLE_ENTER;
}

// ---- Status-check popup -----------------------------------------------------------------------------

void CSceneMenu::ShowUpdateSlotsPopup() {
    HideUpdateSlotsPopup();
    m_pStatusPopup = CreatePopupBase(176);
    if (!m_pStatusPopup) return;
    addChild(m_pStatusPopup, 3000);
    MobAddImage(m_pStatusPopup, g_szAppImageResDir, "ui_window_update_bar.png", 187, 167, 0.0f, 1.0f, 1,
                1.25f);
    // Starts empty; the status and update states write their text into it while the popup stays up
    // between them.
    m_pStatusLabel = AddText(m_pStatusPopup, "hatten_white_42.fnt", "", 512, 354);
    m_pStatusBar =
        MobAddImage(m_pStatusPopup, g_szAppImageResDir, "ui_bar_white.png", 359, 384, 0.0f, 0.5f, 2);
    // The bar is anchored at its left edge, so raising its x scale makes it grow to the right from
    // x 359. The status states drive it from 0 up to full width.
    if (m_pStatusBar) {
        m_pStatusBar->setColor(eng::Color3B(255, 0, 0));
        // setScaleY replaces the whole scale, so the content scale has to be multiplied in by
        // hand, as the states do for the width.
        m_pStatusBar->setScaleY(0.865f * MobLib::g_fContentScaleY);
        m_pStatusBar->setScaleX(0.0f);
    }
}

void CSceneMenu::HideUpdateSlotsPopup() {
    if (m_pStatusPopup) m_pStatusPopup->removeFromParent(true);
    // The state handlers test the label and bar pointers before each use, so these must not
    // outlive the nodes.
    m_pStatusPopup = nullptr;
    m_pStatusLabel = nullptr;
    m_pStatusBar = nullptr;
}

// ---- Message box ------------------------------------------------------------------------------------

void CSceneMenu::CreateMessageBox(const char* pszTitle, const char* pszText) {
    // One box at a time: an older one is removed before its pointer is overwritten.
    RemoveMessageBox();
    static constexpr MobMessageBoxLayout kLayout{1.0f, 285, 345, 430, 0.5f, true};
    m_pMessageBox = MobAddMessageBox(this, kLayout, pszTitle, pszText,
                                     MobBindCallback(this, &CSceneMenu::MessageBoxButtonCallback))
                        .pBox;
}

void CSceneMenu::RemoveMessageBox() {
    if (m_pMessageBox) m_pMessageBox->removeFromParent(true);
    m_pMessageBox = nullptr;
}

void CSceneMenu::MessageBoxButtonCallback(eng::Ref*) {
    PlayButtonSound();
    RemoveMessageBox();
    // The purchase message and the no-internet message both end here, so either one leaves the
    // startup chain and goes to idle.
    m_eState = STATE_IDLE_ENTER;
}

// ---- Network popup ----------------------------------------------------------------------------------

bool CSceneMenu::CreateNetworkPopup() {
    // Builds the popup completely before adding it to the scene. Any missing piece returns false
    // with m_pNetworkPopup null, and the enter state tries again on the next frame, so the player
    // is not left with a popup that has no button to close it.
    DestroyNetworkPopup();
    eng::Node* popup = CreatePopupBase(176);
    if (!popup) return false;
    CMobSprite* window =
        MobAddImage(popup, g_szAppImageResDir, "ui_generic_window_big.png", 512, 384, 0.5f, 0.5f, 1);
    if (!window) return false;
    const sWindowBox box = BoxAround(window, 512, 384, 1.0f, 1.0f);
    CMobShadowLabelBMFont* title =
        MenuAddLabel(popup, "hatten_white_72.fnt", "NO NETWORK CONNECTION", 512, box.top + 36, 0.5f, 1.0f, 3,
                     1.0f, static_cast<float>(box.right - box.left - 60));
    CMobShadowLabelBMFont* text = AddText(popup, "hatten_white_42.fnt",
                                          "Turn off Airplane mode or\nUse Wi-Fi to Access Data", 512, 384);
    if (!title || !text) return false;
    title->setColor(eng::Color3B(255, 255, 0));
    eng::Menu* menu = AddPopupMenu(popup);
    if (!menu) return false;
    CMobButton* okay =
        CMobButton::createWithFile(MobPath(g_szAppImageResDir, "buttons/ui_btn_small_okay_up.png"),
                                   MobPath(g_szAppImageResDir, "buttons/ui_btn_small_okay_down.png"), this,
                                   &CSceneMenu::CloseNetworkPopupCallback);
    if (!okay) return false;
    // Anchored at its bottom edge, 48 units above the window's; AddPopupButton would anchor it at
    // its centre.
    MobSetNodePosAnchorScaleContent(okay, 512, box.bottom - 48, 0.5f, 0.0f, 1.0f, 1.0f);
    // CloseNetworkPopupCallback ignores a sender without this tag, so the button would do nothing
    // if it were missing.
    okay->setTag(kTagClose);
    okay->setShortcutKeys({eng::key::kEnter});
    menu->addChild(okay);
    // Depth 8500 puts it above the other popups, which are added at 3000.
    addChild(popup, 8500);
    m_pNetworkPopup = popup;
    return true;
}

// Safe to repeat: a second call finds the pointer null. It does not change the state; the exit
// state goes on to restart the scene.
void CSceneMenu::DestroyNetworkPopup() {
    if (m_pNetworkPopup) m_pNetworkPopup->removeFromParent(true);
    m_pNetworkPopup = nullptr;
}
