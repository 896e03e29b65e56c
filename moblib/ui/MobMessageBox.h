// A modal message box: a dimmed screen, a window image, a title, a message
// and up to three buttons. Its settings and its result are static, so only one
// box exists at a time: the owner fills the settings, shows scene(), and
// removes the box once s_bTimeToRemoveScene is set.
#pragma once

#include "platform/engine/Menu.h"
#include "platform/engine/Scene.h"

class CMobMessageBox : public eng::Layer {
public:
    static constexpr int kButtonSlots = 3;
    static constexpr int kButtonTagBase = 0x3000;  // + slot index

    // Owned heap copies (MobStrDup) or null.
    static char* s_pszTitleFontFile;
    static char* s_pszTitleFontText;
    static char* s_pszMessageFontFile;
    static char* s_pszMessageFontText;
    static char* s_pszBackgroundImage;
    static char* s_pszButtonUpFiles[kButtonSlots];
    static char* s_pszButtonDownFiles[kButtonSlots];
    // Set when a button was pressed or the box could not be built.
    static bool s_bTimeToRemoveScene;

    // Frees every setting and sets it to null.
    static void ClearSettings();

    // A new scene holding a new box, or null when the box cannot be built.
    static eng::Scene* scene();
    static CMobMessageBox* create();
    bool init() override;

    void ButtonCallback(eng::Ref* pSender);

    eng::Node* getContainer() const { return m_pContainer; }
    eng::Menu* getMenu() const { return m_pMenu; }

private:
    bool build();

    eng::Node* m_pContainer = nullptr;  // child
    eng::Menu* m_pMenu = nullptr;       // child of the container
};
