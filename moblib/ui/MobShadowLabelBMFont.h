// A bitmap-font label with a drop shadow: an empty sprite holding the main
// label over a copy of it, offset down and to the left.
#pragma once

#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Sprite.h"

class CMobShadowLabelBMFont : public eng::Sprite {
public:
    // Null when the text or the font is null or the font cannot be loaded.
    static CMobShadowLabelBMFont* create(const char* pszText, const char* pszFontFile);
    bool initWithText(const char* pszText, const char* pszFontFile);

    virtual void setString(const char* pszText);
    // The update flag is kept for callers; the labels lay out on demand anyway.
    virtual void setString(const char* pszText, bool bUpdate);
    virtual void setShadowColor(const eng::Color3B& color);
    // Engine units, relative to the container.
    virtual void setShadowOffset(const eng::Vec2& offset);
    virtual void setAlignment(eng::TextAlignment alignment);
    // Colours the main label only.
    void setColor(const eng::Color3B& color) override;
    // The labels take the anchor too, so the pair is placed the way one label would be.
    void setAnchorPoint(const eng::Vec2& anchor) override;

    eng::LabelBMFont* getLabel() const { return m_pLabel; }
    eng::LabelBMFont* getShadowLabel() const { return m_pShadow; }

private:
    eng::LabelBMFont* m_pLabel = nullptr;  // children
    eng::LabelBMFont* m_pShadow = nullptr;
};
