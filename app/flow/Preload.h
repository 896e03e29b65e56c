// The first scene: a loading screen that starts the services needing a running engine (the server
// file fetcher, the ad providers), loads the machine's artwork one file per frame behind a progress
// bar, starts the menu music and hands over to the logo.
#pragma once

#include "app/flow/SceneLayer.h"

class CMobShadowLabelBMFont;
class CMobSprite;
namespace eng {
class Scene;
}

// One file the preload loads: the folder kind GetAssetPath takes, and the file name (null ends the list).
struct sPreloadAssetInfo {
    int nFolder;
    const char* pszFile;
};
constexpr int kMaxPreloadAssets = 64;

extern const char* g_pLoadBackgroundImage;                         // "ls_load_bkgd.png"
extern sPreloadAssetInfo g_pPreloadAssetFiles[kMaxPreloadAssets];  // this machine's 13 files

// Drops the preload's hold on the textures it loaded (program shut-down).
void MobReleasePreloadedTextures();

namespace preload_states {
enum eState : int {
    STATE_NONE = 0,
    STATE_READ_DATA_ENTER,
    STATE_READ_DATA,
    STATE_INIT_ADS_ENTER,
    STATE_INIT_ADS,
    STATE_LOAD_ASSETS_ENTER,
    STATE_LOAD_ASSETS,
    STATE_EXIT_ENTER,
    STATE_EXIT_WAIT,
    NUM_PRELOAD_STATES,
};
}  // namespace preload_states

class CSceneBasePreload : public CStateScreen<CSceneBasePreload, preload_states::eState> {
public:
    using eState = preload_states::eState;
    using enum preload_states::eState;

    CSceneBasePreload() : CStateScreen(STATE_NONE, kIntroFrameCap) {}
    static eng::Scene* scene();
    bool init() override;
    void onEnter() override;
    void OnFrame(float dt) override;

    const char* GetSceneClassName() const override { return "CSceneBasePreload"; }

    void OnStateReadDataEnter(float dt);
    void OnStateReadData(float dt);
    void OnStateInitAdsEnter(float dt);
    void OnStateInitAds(float dt);
    void OnStateLoadAssetsEnter(float dt);
    void OnStateLoadAssets(float dt);
    void OnStateExitEnter(float dt);
    void OnStateExitWait(float dt);

    // The progress bar's pieces, for tests that follow the loading.
    CMobSprite* GetBarBackground() const { return m_pBarBackground; }
    CMobSprite* GetBarLeft() const { return m_pBarLeft; }
    CMobSprite* GetBarFill() const { return m_pBarFill; }
    CMobSprite* GetBarRight() const { return m_pBarRight; }
    CMobShadowLabelBMFont* GetStatusLabel() const { return m_pStatus; }
    int GetNumAssets() const { return m_nNumAssets; }
    int GetNextAsset() const { return m_nNextAsset; }

private:
    friend CStateScreen;
    // STATE_NONE, before the screen starts, has no row.
    using StateTable = SceneStateTable<CSceneBasePreload, eState, STATE_READ_DATA_ENTER, NUM_PRELOAD_STATES>;
    static const StateTable s_States;

    void LoadAsset(const sPreloadAssetInfo& asset);

    float m_fTimer = 0.0f;
    int m_nNumAssets = 0;
    int m_nNextAsset = 0;
    CMobSprite* m_pBarBackground = nullptr;  // children of the layer
    CMobSprite* m_pBarLeft = nullptr;
    CMobSprite* m_pBarFill = nullptr;
    CMobSprite* m_pBarRight = nullptr;
    CMobShadowLabelBMFont* m_pStatus = nullptr;
};
