// The share screen: four ways to recommend the game through the host (Facebook, Twitter, e-mail and
// a text message).
#pragma once

#include "app/flow/Generic.h"

class CMobButton;
class CMobMenu;
namespace eng {
class Scene;
}

class CSceneShare : public CSceneGeneric {
public:
    enum eTag {
        TAG_FACEBOOK = 1,
        TAG_TWITTER = 2,
        TAG_EMAIL = 3,
        TAG_TEXT = 4,
    };

    static eng::Scene* scene();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    const char* GetSceneClassName() const override { return "CSceneShare"; }

    void FacebookButtonCallback(eng::Ref* pSender);
    void TwitterButtonCallback(eng::Ref* pSender);
    void EmailButtonCallback(eng::Ref* pSender);
    void TextButtonCallback(eng::Ref* pSender);

    CMobMenu* GetShareMenu() const { return m_pMenu; }

private:
    CMobMenu* m_pMenu = nullptr;  // child of the layer
};

// The texts the share buttons send.
extern const char* const g_szShareName;
extern const char* const g_szShareDescription;
extern const char* const g_szShareTweet;
extern const char* const g_szShareEmailSubject;
extern const char* const g_szShareEmailBody;
