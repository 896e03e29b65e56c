/*
 * Builds the share screen, a title and a picture with a row of four buttons, and passes a
 * ready-made message to Facebook, Twitter, e-mail or text messaging. init creates everything and
 * gives up at the first part that is missing. Each button's callback starts with StartShare for
 * the sound and the log entry, then joins the fixed texts below with addresses read from the
 * settings and hands the result to CMobSocial. Nothing is kept between two shares, so the buttons
 * can be used in any order.
 */
#include "screens/Share.h"

#include <cstdio>
#include <string>

#include "app/flow/SceneHelpers.h"
#include "app/startup/CommonSounds.h"
#include "data/state/Globals.h"
#include "data/state/ProgressionAchievements.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/ads/MobGameAdInfo.h"
#include "moblib/services/MobSettings.h"
#include "moblib/services/MobSocial.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "screens/ScreenSettings.h"

const char* const g_szShareName = "Torvane Tokens";
const char* const g_szShareDescription =
    "I found Torvane Tokens, a slot machine game where I can use boosters to beat the odds. Great fun and "
    "it's FREE. Download today.";
// The closing space matters: the store page's address is appended directly after it.
const char* const g_szShareTweet =
    "Download #TorvaneTokens and bring casino quality slot gaming to your device! Download it today. ";
const char* const g_szShareEmailSubject = "Play Torvane Tokens";
// Ends with an empty line so that the appended address stands by itself. The e-mail and the text
// message both use this body.
const char* const g_szShareEmailBody =
    "Check out this slot machine game called Torvane Tokens. It's fun to play! Here is the link to the game "
    "if you want to join me.\n\n";

namespace {

constexpr int kButtonY = 346;

// Plays the button sound and logs which way the game was shared.
void StartShare(const char* how) {
    PlayButtonSound();
    // Analytics may be absent; sharing then goes on without the log entry.
    if (g_pAnalytics) g_pAnalytics->logEventWithParam("Share", "Share", how);
}

// Gives null when the button cannot be made, and init checks all four results together.
CMobButton* MakeButton(const char* stem, CSceneShare* target, void (CSceneShare::*pfn)(eng::Ref*), int x,
                       int tag) {
    CMobButton* button = MobMakeStemButton(stem, x, kButtonY, 0.5f, 0.5f, target, pfn);
    if (!button) return nullptr;
    // The vertical factor on both axes keeps the round buttons round on stretched screens.
    button->setScale(MobLib::g_fContentScaleY);
    // The tag identifies the button from outside, as the four are not stored in members of their
    // own.
    button->setTag(tag);
    return button;
}

}  // namespace

eng::Scene* CSceneShare::scene() {
    return MobBuildScene<CSceneShare>();
}

// A false return can come after some parts were already added to the layer.
bool CSceneShare::init() {
    if (!CSceneGeneric::init()) return false;
    CMobShadowLabelBMFont* title =
        MobAddShadowLabel(this, "hatten_white_48.fnt", "SHARE", 512, 8, 0.5f, 1.0f, 105);
    if (!title) return false;
    title->setAlignment(eng::TextAlignment::Center);
    CMobSprite* picture = MobAddImage(this, g_szAppImageCommonDir, "share_2.png", 512, 486, 0.5f, 1.0f, 1);
    if (!picture) return false;
    MobSetNodePosAnchorScaleCommon(picture, 512, 486, 0.5f, 1.0f, 1.0f, 1.0f);

    CMobButton* facebook =
        MakeButton("ui_btn_facebook", this, &CSceneShare::FacebookButtonCallback, 162, TAG_FACEBOOK);
    CMobButton* twitter =
        MakeButton("ui_btn_twitter", this, &CSceneShare::TwitterButtonCallback, 392, TAG_TWITTER);
    CMobButton* email = MakeButton("ui_btn_email", this, &CSceneShare::EmailButtonCallback, 632, TAG_EMAIL);
    CMobButton* text = MakeButton("ui_btn_text", this, &CSceneShare::TextButtonCallback, 862, TAG_TEXT);
    if (!facebook || !twitter || !email || !text) return false;
    // Where the device cannot send messages the button keeps its place in the row but does not
    // react.
    if (!CMobSocial().CanSendMessage()) text->setEnabled(false);
    // The null pointer ends the argument list. A button that is null would end it early and drop
    // those after it, which is why they are checked first.
    m_pMenu = CMobMenu::menuWithItems(facebook, twitter, email, text, nullptr);
    if (!m_pMenu) return false;
    // At the origin the menu adds no offset, so the buttons appear at the positions given to
    // MakeButton.
    m_pMenu->setPosition(0.0f, 0.0f);
    addChild(m_pMenu, 101);
    // Logged last, so only a screen that was built completely counts as entered.
    if (g_pAnalytics) g_pAnalytics->logEventWithParam("Entered", "Entered", "Share");
    return true;
}

// The screen has nothing of its own to do in a frame; the update runs for the game clock.
void CSceneShare::onEnter() {
    CSceneGeneric::onEnter();
    scheduleUpdate();
}

void CSceneShare::onExit() {
    // Undoes onEnter in reverse order, stopping the update before the base class leaves.
    unscheduleUpdate();
    CSceneGeneric::onExit();
}

void CSceneShare::FacebookButtonCallback(eng::Ref*) {
    StartShare("Facebook");
    const std::string site = MobSettings::GetString(MobSettingKeys::kRedirectHost);
    char redirect[512];
    // The link carries the code of this game's own entry in the ad table. snprintf cuts at the
    // buffer's size and still terminates the string.
    std::snprintf(redirect, sizeof redirect, "https://%s/redirect_mobile_store.asp?GC=%s&MC=google",
                  site.c_str(), g_sGameAdInfo[g_nOurGameAd].szCode);
    char request[2048];
    // The strings returned by MobScreenSetting are temporaries that live until the end of this
    // statement, long enough for snprintf to copy their characters.
    std::snprintf(
        request, sizeof request, "app_id=%s&redirect_uri=%s&link=%s&picture=%s&name=%s&description=%s",
        MobScreenSetting(ScreenSettingKeys::kFacebookAppId).c_str(), redirect,
        MobScreenSetting(ScreenSettingKeys::kProductsPage).c_str(),
        MobScreenSetting(ScreenSettingKeys::kScreenshot).c_str(), g_szShareName, g_szShareDescription);
    CMobSocial().SendFacebook(request);
    // Posted as soon as the request is handed over; no result of the sharing is looked at.
    PostAchievement(ACHIEVEMENT_SHARE);
}

void CSceneShare::TwitterButtonCallback(eng::Ref*) {
    StartShare("Twitter");
    const std::string text = std::string(g_szShareTweet) + MobScreenSetting(ScreenSettingKeys::kStorePage);
    CMobSocial().SendTwitter(text.c_str());
    PostAchievement(ACHIEVEMENT_SHARE);
}

void CSceneShare::EmailButtonCallback(eng::Ref*) {
    StartShare("Email");
    const std::string body =
        std::string(g_szShareEmailBody) + MobScreenSetting(ScreenSettingKeys::kStorePage);
    // No recipient is passed, unlike the support e-mail of the options screen, which is addressed
    // to a mailbox from the settings.
    CMobSocial().SendEmail(g_szShareEmailSubject, body.c_str(), nullptr);
    PostAchievement(ACHIEVEMENT_SHARE);
}

void CSceneShare::TextButtonCallback(eng::Ref*) {
    StartShare("Text");
    const std::string body =
        std::string(g_szShareEmailBody) + MobScreenSetting(ScreenSettingKeys::kStorePage);
    // A text message has no subject, so the body alone has to name the game and carry the link.
    CMobSocial().ComposeMessage(body.c_str());
}
