// A menu item with images that can pulse (breathe in and out around its
// resting scale) and carry a bitmap-font text label on each of its images.
#pragma once

#include "moblib/ui/MobCallback.h"
#include "platform/engine/Actions.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Menu.h"

class CMobButton : public eng::MenuItemImage {
public:
    using Callback = eng::MenuItem::Callback;

    // Images from frames of the sprite-frame cache.
    static CMobButton* create(const char* pszNormal, const char* pszSelected, const char* pszDisabled,
                              Callback callback = {});
    static CMobButton* create(const char* pszNormal, const char* pszSelected, Callback callback);
    template <class T>
    static CMobButton* create(const char* pszNormal, const char* pszSelected, const char* pszDisabled,
                              T* pTarget, void (T::*pfn)(eng::Ref*)) {
        return create(pszNormal, pszSelected, pszDisabled, MobBindCallback(pTarget, pfn));
    }
    template <class T>
    static CMobButton* create(const char* pszNormal, const char* pszSelected, T* pTarget,
                              void (T::*pfn)(eng::Ref*)) {
        return create(pszNormal, pszSelected, nullptr, MobBindCallback(pTarget, pfn));
    }

    // Images from image files.
    static CMobButton* createWithFile(const char* pszNormal, const char* pszSelected, const char* pszDisabled,
                                      Callback callback = {});
    static CMobButton* createWithFile(const char* pszNormal, const char* pszSelected, Callback callback);
    template <class T>
    static CMobButton* createWithFile(const char* pszNormal, const char* pszSelected, const char* pszDisabled,
                                      T* pTarget, void (T::*pfn)(eng::Ref*)) {
        return createWithFile(pszNormal, pszSelected, pszDisabled, MobBindCallback(pTarget, pfn));
    }
    template <class T>
    static CMobButton* createWithFile(const char* pszNormal, const char* pszSelected, T* pTarget,
                                      void (T::*pfn)(eng::Ref*)) {
        return createWithFile(pszNormal, pszSelected, nullptr, MobBindCallback(pTarget, pfn));
    }

    // The sheet's frames are added to the sprite-frame cache first.
    static CMobButton* createWithSheet(const char* pszSheet, const char* pszNormal, const char* pszSelected,
                                       const char* pszDisabled, Callback callback = {});
    template <class T>
    static CMobButton* createWithSheet(const char* pszSheet, const char* pszNormal, const char* pszSelected,
                                       const char* pszDisabled, T* pTarget, void (T::*pfn)(eng::Ref*)) {
        return createWithSheet(pszSheet, pszNormal, pszSelected, pszDisabled, MobBindCallback(pTarget, pfn));
    }

    // Images made by the caller.
    static CMobButton* create(eng::Node* pNormal, eng::Node* pSelected, eng::Node* pDisabled,
                              Callback callback);
    static CMobButton* create(eng::Node* pNormal, eng::Node* pSelected, Callback callback);
    template <class T>
    static CMobButton* create(eng::Node* pNormal, eng::Node* pSelected, eng::Node* pDisabled, T* pTarget,
                              void (T::*pfn)(eng::Ref*)) {
        return create(pNormal, pSelected, pDisabled, MobBindCallback(pTarget, pfn));
    }
    template <class T>
    static CMobButton* create(eng::Node* pNormal, eng::Node* pSelected, T* pTarget,
                              void (T::*pfn)(eng::Ref*)) {
        return create(pNormal, pSelected, nullptr, MobBindCallback(pTarget, pfn));
    }

    CMobButton();
    ~CMobButton() override;

    bool initWithNormalImage(const char* pszNormal, const char* pszSelected, const char* pszDisabled,
                             Callback callback);
    bool initWithNormalFile(const char* pszNormal, const char* pszSelected, const char* pszDisabled,
                            Callback callback);
    bool initWithNormalSheet(const char* pszSheet, const char* pszNormal, const char* pszSelected,
                             const char* pszDisabled, Callback callback);

    // Stores the wish and starts or stops the pulse.
    void setBouncing(bool bOn);
    // True while a pulse action runs (a cleanup of the button ends it).
    bool isBouncing() const { return m_pPulseAction && m_pPulseAction->getTarget(); }
    // Starts or stops the pulse, leaving the wish alone.
    void setBounce(bool bOn);
    // Starts or stops the pulse when it is wished, then enables or disables the item.
    void setEnabled(bool bOn) override;

    // Take effect at the next start of the pulse.
    void setBounceNormalScale(float fScale);
    void setBounceNormalScaleX(float fScale);
    void setBounceNormalScaleY(float fScale);
    void setBounceScale(float fLow, float fHigh);
    void setBounceScaleX(float fLow, float fHigh);
    void setBounceScaleY(float fLow, float fHigh);
    void setBounceTime(float fSeconds);

    // Labels in this font on every image (null removes them); false when a
    // label could not be made.
    bool setFont(const char* pszFontFile);
    // The text of the labels (null clears it).
    void setText(const char* pszText);

    const char* getFont() const { return m_pszFontFile; }
    const char* getText() const { return m_pszText; }
    eng::LabelBMFont* getNormalLabel() const { return m_pNormalLabel; }
    eng::LabelBMFont* getSelectedLabel() const { return m_pSelectedLabel; }
    eng::LabelBMFont* getDisabledLabel() const { return m_pDisabledLabel; }
    float getBounceNormalScaleX() const { return m_fNormalScaleX; }
    float getBounceNormalScaleY() const { return m_fNormalScaleY; }

private:
    void startPulse();
    void stopPulse();
    void removeLabels();

    bool m_bBouncing = false;
    float m_fNormalScaleX;
    float m_fNormalScaleY;
    float m_fLowScaleX = 0.95f;
    float m_fLowScaleY = 0.95f;
    float m_fHighScaleX = 1.05f;
    float m_fHighScaleY = 1.05f;
    float m_fBounceTime = 1.0f;
    char* m_pszFontFile = nullptr;
    char* m_pszText = nullptr;
    eng::LabelBMFont* m_pNormalLabel = nullptr;  // children of the images
    eng::LabelBMFont* m_pSelectedLabel = nullptr;
    eng::LabelBMFont* m_pDisabledLabel = nullptr;
    eng::RefPtr<eng::Action> m_pPulseAction;  // held until the pulse is stopped
};
