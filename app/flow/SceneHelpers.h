// Small helpers every screen uses to build itself from the asset folders in design coordinates.
#pragma once

#include <cstdio>

#include "moblib/ui/MobCallback.h"
#include "platform/engine/Types.h"

class CMobButton;
class CMobMessageBox;
class CMobShadowLabelBMFont;
class CMobSprite;
namespace eng {
class Node;
}

// "dir/file" in a fixed buffer (cut to fit, as every path of the game is).
class MobPath {
public:
    MobPath(const char* pszDir, const char* pszFile) {
        std::snprintf(m_sz, sizeof m_sz, "%s/%s", pszDir, pszFile);
    }
    const char* c_str() const { return m_sz; }
    operator const char*() const { return m_sz; }

private:
    char m_sz[512];
};

// An image "dir/file" added to `parent` at depth `z`, anchored at (ax, ay) at design (x, y) and scaled
// by `scale` times the content scale. Null (and nothing added) when it cannot be loaded.
CMobSprite* MobAddImage(eng::Node* pParent, const char* pszDir, const char* pszFile, int x, int y, float ax,
                        float ay, int z, float scale = 1.0f);

// A button from images of the application image folder (`down` and `disabled` may be null), its anchor
// (ax, ay) at design (x, y), scaled by the content scale. Null when it cannot be made.
CMobButton* MobMakeButton(const char* pszUp, const char* pszDown, const char* pszDisabled, int x, int y,
                          float ax, float ay, eng::MenuItem::Callback callback);
template <class T>
CMobButton* MobMakeButton(const char* pszUp, const char* pszDown, const char* pszDisabled, int x, int y,
                          float ax, float ay, T* pTarget, void (T::*pfn)(eng::Ref*)) {
    return MobMakeButton(pszUp, pszDown, pszDisabled, x, y, ax, ay, MobBindCallback(pTarget, pfn));
}
// The same from the stem of its three images: "buttons/<stem>_up.png", "_down.png" and "_disabled.png".
CMobButton* MobMakeStemButton(const char* pszStem, int x, int y, float ax, float ay,
                              eng::MenuItem::Callback callback);
template <class T>
CMobButton* MobMakeStemButton(const char* pszStem, int x, int y, float ax, float ay, T* pTarget,
                              void (T::*pfn)(eng::Ref*)) {
    return MobMakeStemButton(pszStem, x, y, ax, ay, MobBindCallback(pTarget, pfn));
}

// A message box over a dimmed screen: the generic window, a title, a text and a back button, in a node
// added to `parent` at depth 4999. The layouts of the screens that show one differ in these numbers.
struct MobMessageBoxLayout {
    float windowScale;  // of "ui_generic_window.png", centred
    int titleY;         // "hatten_white_48.fnt", centred on x 512
    int textY;          // "hatten_white_42.fnt"
    int buttonY;        // the back button, centred on x 512
    float buttonAnchorY;
    bool centreLines = false;  // the title's and the text's lines centred on each other (else left-aligned)
};
struct MobMessageBox {
    eng::Node* pBox = nullptr;  // null when the box could not be built (nothing is left added then)
    CMobShadowLabelBMFont* pTitle = nullptr;
    CMobShadowLabelBMFont* pText = nullptr;
};
MobMessageBox MobAddMessageBox(eng::Node* pParent, const MobMessageBoxLayout& layout, const char* pszTitle,
                               const char* pszText, eng::MenuItem::Callback onBack);

// The engine's modal box (moblib/ui/MobMessageBox.h) in the game's look: the big generic window, the
// title in "calibri_bold_white_40.fnt", the text in "calibri_bold_white_36.fnt" and one okay button.
// Fills the box's static settings and builds it, not yet added anywhere; null when it cannot be built.
// Its owner removes it once CMobMessageBox::s_bTimeToRemoveScene is set.
CMobMessageBox* MobCreateOkayBox(const char* pszTitle, const char* pszText);
// The box a screen shows when a screen it opens cannot be loaded: "ERROR" over "Unable to load
// file" and the library's last error, added to `parent` above the screen's own popups (depth 10000).
CMobMessageBox* MobAddLoadErrorBox(eng::Node* pParent);

// A shadowed bitmap-font label "font" of the application font folder with `text`, placed with the
// common scale and added at depth `z`. Null when the font cannot be loaded.
CMobShadowLabelBMFont* MobAddShadowLabel(eng::Node* pParent, const char* pszFont, const char* pszText, int x,
                                         int y, float ax, float ay, int z);

// Places a label with the common scale times `scale`, shrunk further when it is wider than `maxWidth`
// design units (0: no limit), so a long text stays inside its box.
void MobFitLabel(CMobShadowLabelBMFont* pLabel, int x, int y, float ax, float ay, float scale = 1.0f,
                 float maxWidth = 0.0f);

// The label under the preload and the logo: "<game> v<version> Build <build>  <publisher notice>".
CMobShadowLabelBMFont* MobAddVersionLabel(eng::Node* pParent);

// The publisher's notice that follows the version.
extern const char* const kPublisherNotice;
