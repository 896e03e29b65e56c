/*
 * Runs the start-up steps as a chain of states, each moving on by setting m_eState. Data and ads
 * each wait just over half a second before doing their work, so their status text is drawn first.
 * Loading then takes one table entry per call and widens the bar by the share done. The textures
 * go into a list that outlives the scene, until MobReleasePreloadedTextures empties it. The last
 * step starts the music, purges and opens the logo.
 */
#include "app/flow/Preload.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/flow/Logo.h"
#include "app/flow/SceneHelpers.h"
#include "app/startup/Startup.h"
#include "data/server/CAppceleratorWrapper.h"
#include "data/server/ServerSettings.h"
#include "data/state/Globals.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/ads/MobAds.h"
#include "moblib/services/MobPurge.h"
#include "moblib/services/MobSettings.h"
#include "moblib/sound/MobSoundManager.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/Director.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/Texture.h"

const char* g_pLoadBackgroundImage = "ls_load_bkgd.png";

// The row with the null name ends the list, and the unused rows after it are zero as well. New
// files go before that row. A .plist row also loads its texture, so the .png needs no row of its
// own.
sPreloadAssetInfo g_pPreloadAssetFiles[kMaxPreloadAssets] = {
    {12, "ls_sym_logo.plist"},       {12, "ls_sym_leprechaun.plist"},
    {12, "ls_sym_coin.plist"},       {12, "ls_sym_seven.plist"},
    {12, "ls_sym_horseshoe.plist"},  {12, "ls_sym_hat.plist"},
    {12, "ls_sym_mushrooms.plist"},  {12, "ls_sym_shoes.plist"},
    {12, "ls_sym_pipe.plist"},       {12, "ls_sym_bonus.plist"},
    {12, "ls_sym_free_spins.plist"}, {9, "ls_reels_background.png"},
    {9, "ls_reels_foreground.png"},  {0, nullptr},
};

namespace {

constexpr float kStepWait = 0.5f;
// Used only when the table lists no files; otherwise the exit does not wait.
constexpr float kEmptyListWait = 2.0f;

// Textures the preload loaded, held for the whole run so the machine never reads them again.
std::vector<eng::RefPtr<eng::Texture>>& HeldTextures() {
    // Created on first use, so it does not depend on the order in which globals are initialised.
    static std::vector<eng::RefPtr<eng::Texture>> held;
    return held;
}

void Hold(eng::Texture* texture) {
    // A texture that failed to load is skipped, so missing art does not stop the preload.
    if (texture) HeldTextures().emplace_back(texture);
}

// The leading decimal digits of a text as a number, 0 when there are none.
int LeadingNumber(const char* text) {
    // "10.5" gives 1, then 1 * 10 + 0 = 10, and stops at the dot; "v3" gives 0. The text must not
    // be null and the number must fit an int.
    int n = 0;
    for (const char* p = text; *p >= '0' && *p <= '9'; ++p) n = n * 10 + (*p - '0');
    return n;
}

CMobSprite* AddBarPiece(eng::Node* parent, const char* file, int x, int y, int z) {
    CMobSprite* piece = MobAddImage(parent, g_szAppImageResDir, file, x, y, 0.0f, 1.0f, z);
    if (piece) piece->setVisible(false);
    return piece;
}

}  // namespace

void MobReleasePreloadedTextures() {
    // Drops only this list's references; a texture that something else still holds lives on.
    HeldTextures().clear();
}

// clang-format off
constexpr CSceneBasePreload::StateTable CSceneBasePreload::s_States = {{{
    {STATE_READ_DATA_ENTER,   "ReadDataEnter",   &CSceneBasePreload::OnStateReadDataEnter,   {STATE_READ_DATA}},
    {STATE_READ_DATA,         "ReadData",        &CSceneBasePreload::OnStateReadData,        {STATE_INIT_ADS_ENTER}},
    {STATE_INIT_ADS_ENTER,    "InitAdsEnter",    &CSceneBasePreload::OnStateInitAdsEnter,    {STATE_INIT_ADS}},
    {STATE_INIT_ADS,          "InitAds",         &CSceneBasePreload::OnStateInitAds,         {STATE_LOAD_ASSETS_ENTER}},
    {STATE_LOAD_ASSETS_ENTER, "LoadAssetsEnter", &CSceneBasePreload::OnStateLoadAssetsEnter, {STATE_LOAD_ASSETS, STATE_EXIT_ENTER}},
    {STATE_LOAD_ASSETS,       "LoadAssets",      &CSceneBasePreload::OnStateLoadAssets,      {STATE_EXIT_ENTER}},
    {STATE_EXIT_ENTER,        "ExitEnter",       &CSceneBasePreload::OnStateExitEnter,       {STATE_EXIT_WAIT}},
    {STATE_EXIT_WAIT,         "ExitWait",        &CSceneBasePreload::OnStateExitWait,        {}},
}}};
// clang-format on

eng::Scene* CSceneBasePreload::scene() {
    return MobBuildScene<CSceneBasePreload>();
}

bool CSceneBasePreload::init() {
    if (!CSceneLayer::init()) return false;
    // A missing background is not an error: a plain filled sprite of the full design size takes
    // its place.
    if (!MobAddImage(this, g_szGameImageResDir, g_pLoadBackgroundImage, 0, 0, 0.0f, 1.0f, 0))
        addChild(CMobSprite::CreateTexture(0, 0, 1024, 768, 0, 0, 0, 255), 0);

    m_pStatus =
        MobAddShadowLabel(this, "calibri_bold_white_32.fnt", "Please wait...", 512, 16, 0.5f, 1.0f, 2);
    if (!m_pStatus) return false;
    m_pStatus->setAlignment(eng::TextAlignment::Left);
    m_pStatus->setColor(eng::Color3B::white());
    m_pStatus->setShadowColor(eng::Color3B(0, 0, 0));

    // The fill is anchored at its left edge, x 230, so scaling it makes it grow to the right,
    // towards the end cap at 794.
    m_pBarBackground = AddBarPiece(this, "ui_load_bar_bkgd.png", 185, 634, 4);
    m_pBarLeft = AddBarPiece(this, "ui_load_left.png", 206, 650, 5);
    m_pBarFill = AddBarPiece(this, "ui_load_bar.png", 230, 650, 5);
    m_pBarRight = AddBarPiece(this, "ui_load_right.png", 794, 650, 5);
    // The loading states use the pieces unchecked, so init fails if one is missing.
    if (!m_pBarBackground || !m_pBarLeft || !m_pBarFill || !m_pBarRight) return false;

    if (!MobAddVersionLabel(this)) return false;
    m_eState = STATE_READ_DATA_ENTER;
    return true;
}

void CSceneBasePreload::onEnter() {
    CSceneLayer::onEnter();
    InitGlobalSounds();
    scheduleUpdate();
}

void CSceneBasePreload::OnFrame(float dt) {
    RunState(dt);
}

void CSceneBasePreload::OnStateReadDataEnter(float) {
    m_pStatus->setString("Reading Data...");
    // The setting is a percentage: 75 becomes 0.75. The music mixer gets this same effects volume,
    // and both are silent when the game is muted or other audio is playing.
    const float volume =
        (g_bMute || g_bExternalAudioPlaying) ? 0.0f : static_cast<float>(g_nVolumeSfx) / 100.0f;
    CMobSoundManager* sound = CMobSoundManager::SharedSoundManager();
    sound->SetMixerVolume(CMobSoundManager::MIXER_SFX, volume);
    sound->SetMixerVolume(CMobSoundManager::MIXER_MUSIC, volume);
    m_fTimer = 0.0f;
    m_eState = STATE_READ_DATA;
}

void CSceneBasePreload::OnStateReadData(float dt) {
    m_fTimer += dt;
    if (m_fTimer <= kStepWait) return;
    // Reached once per run of this scene, because the state changes in the same call; the session
    // is therefore counted once.
    ++g_sScoreCardStats.nSessions;
    if (g_pAppcelerator) {
        const std::string key = MobSettings::GetString(ServerSettingKeys::kAppKey);
        g_pAppcelerator->Init(key.c_str(), LeadingNumber(g_szBuildVersion), g_nDataBuildNum);
    }
    g_dwShowInterstitialAdTimer = 0;
    g_dwStoreSalePopupTime = 0;
    m_eState = STATE_INIT_ADS_ENTER;
}

void CSceneBasePreload::OnStateInitAdsEnter(float) {
    m_pStatus->setString("Initializing...");
    m_fTimer = 0.0f;
    m_eState = STATE_INIT_ADS;
}

void CSceneBasePreload::OnStateInitAds(float dt) {
    m_fTimer += dt;
    if (m_fTimer <= kStepWait) return;
    CMobAds::Init(6);
    CMobAds::AppLovinInterstitialCache();
    CMobAds::AppLovinIncentivizedVideoCache();
    m_eState = STATE_LOAD_ASSETS_ENTER;
}

void CSceneBasePreload::OnStateLoadAssetsEnter(float) {
    m_pStatus->setString("Preparing Casino...");
    m_nNumAssets = 0;
    while (m_nNumAssets < kMaxPreloadAssets && g_pPreloadAssetFiles[m_nNumAssets].pszFile) ++m_nNumAssets;
    m_nNextAsset = 0;
    if (m_nNumAssets > 0) {
        m_pBarBackground->setVisible(true);
        m_eState = STATE_LOAD_ASSETS;
    } else {
        // The exit state times its wait for an empty list from here.
        m_fTimer = 0.0f;
        m_eState = STATE_EXIT_ENTER;
    }
}

// A sheet loads its frame list and then the texture beside it, an .ogg is passed over, and any
// other name is loaded as an image. Only textures are held; the frames stay with the frame cache.
void CSceneBasePreload::LoadAsset(const sPreloadAssetInfo& asset) {
    const char* dir = GetAssetPath(asset.nFolder);
    if (!dir) return;  // an entry that cannot be loaded is passed over
    const MobPath path(dir, asset.pszFile);
    std::string name = path.c_str();
    if (name.find(".plist") != std::string::npos) {
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile(name);
        // The 6 is the length of ".plist": "ls_sym_coin.plist" becomes "ls_sym_coin.png".
        name.replace(name.find(".plist"), 6, ".png");
        Hold(eng::TextureCache::instance().addImage(name));
    } else if (name.find(".ogg") == std::string::npos) {
        Hold(eng::TextureCache::instance().addImage(name));
    }
}

void CSceneBasePreload::OnStateLoadAssets(float) {
    // The index is in range because this state is entered only with at least one file, and is left
    // as soon as the last one is done.
    LoadAsset(g_pPreloadAssetFiles[m_nNextAsset]);
    ++m_nNextAsset;
    // With 13 files the first gives 1/13, about 0.077, and the last exactly 1. Even a full table
    // of 64 starts at about 0.016, above the 0.01 test below, so the bar shows from the first
    // file.
    const float progress = static_cast<float>(m_nNextAsset) / static_cast<float>(m_nNumAssets);
    // setScaleX replaces the whole scale, so the content scale has to be multiplied in again.
    m_pBarFill->setScaleX(progress * MobLib::g_fContentScaleX);
    if (progress > 0.01f) {
        m_pBarLeft->setVisible(true);
        m_pBarFill->setVisible(true);
    }
    if (progress >= 1.0f) {
        m_pBarRight->setScaleX(1.01f);
        m_pBarRight->setVisible(true);
    }
    if (m_nNextAsset >= m_nNumAssets) {
        m_fTimer = 0.0f;
        m_eState = STATE_EXIT_ENTER;
    }
}

void CSceneBasePreload::OnStateExitEnter(float dt) {
    m_fTimer += dt;
    if (m_nNumAssets == 0 && m_fTimer <= kEmptyListWait) return;
    PlayMenuMusic();
    // The textures loaded above survive this purge because the list still holds references to
    // them.
    MobPurgeData(MOB_PURGE_TEXTURES_AND_FONTS);
    m_eState = STATE_EXIT_WAIT;
    // Stops the updates before the change, so that a second logo scene is not created.
    unscheduleUpdate();
    eng::Director::instance().replaceScene(CSceneLogo::scene());
}

void CSceneBasePreload::OnStateExitWait(float) {}
