// A text label drawn with a bitmap font: lines split at "\n", aligned left, centre or right
// within the widest line. The content size covers all lines (line height times line count).
#pragma once

#include "platform/engine/BMFont.h"
#include "platform/engine/Node.h"

#include <string>
#include <vector>

namespace eng {

enum class TextAlignment {
    Left,
    Center,
    Right
};

class LabelBMFont : public Node {
public:
    // nullptr when the font cannot be loaded.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile,
                               TextAlignment alignment = TextAlignment::Left);
    static LabelBMFont* createWithFont(const std::string& text, BMFont* font,
                                       TextAlignment alignment = TextAlignment::Left);
    LabelBMFont();
    ~LabelBMFont() override;
    bool init(const std::string& text, const std::string& fntFile, TextAlignment alignment);
    bool initWithFont(const std::string& text, BMFont* font, TextAlignment alignment);
    using Node::init;

    virtual void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    virtual void setAlignment(TextAlignment alignment);
    TextAlignment getAlignment() const { return m_alignment; }
    BMFont* getFont() const { return m_font.get(); }

    struct PlacedGlyph {
        const BMGlyph* glyph;
        Vec2 origin;  // bottom-left of the glyph quad in label space (points)
        Size size;    // points
    };
    // The glyph quads of the current text (laid out on demand).
    const std::vector<PlacedGlyph>& glyphs();

    void draw(Renderer& renderer) override;

protected:
    void layout();

    RefPtr<BMFont> m_font;
    std::string m_text;
    TextAlignment m_alignment = TextAlignment::Left;
    std::vector<PlacedGlyph> m_glyphs;
};

}  // namespace eng
