/*
 * Lays out UTF-8 text as quads of a bitmap font and draws them. The init methods and the setters
 * run layout at once, which rebuilds m_glyphs and the content size from the text, font and
 * alignment; draw then only reads that result. Layout works in font pixels with y growing
 * downwards, and converts to points with y growing upwards as its last step.
 */
#include "platform/engine/LabelBMFont.h"

#include "platform/engine/Director.h"
#include "platform/engine/Renderer.h"

#include <algorithm>
#include <cstdint>

namespace eng {

namespace {
// Next code point of UTF-8 text; invalid bytes stand for themselves.
int nextCodePoint(const std::string& s, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow it. A stray continuation byte (0x80 to 0xBF) gets
    // 0 and is returned as it is.
    const size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return c;
    }
    // The mask keeps the payload bits of the lead byte, 5, 4 or 3 of them. For C3 A9, 0xC3 & 0x1F
    // is 3, and 3 << 6 joined with 0x29 gives 0xE9.
    int cp = c & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the byte that broke the sequence is decoded
            // afresh on the next call.
            ++i;
            return c;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}
}  // namespace

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile,
                                 TextAlignment alignment) {
    auto* l = new LabelBMFont();
    if (!l->init(text, fntFile, alignment)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

LabelBMFont* LabelBMFont::createWithFont(const std::string& text, BMFont* font, TextAlignment alignment) {
    auto* l = new LabelBMFont();
    if (!l->initWithFont(text, font, alignment)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

LabelBMFont::LabelBMFont() {
    m_anchor = Vec2(0.5f, 0.5f);
    m_cascadeOpacity = true;
    m_cascadeColor = true;
}

LabelBMFont::~LabelBMFont() = default;

bool LabelBMFont::init(const std::string& text, const std::string& fntFile, TextAlignment alignment) {
    return initWithFont(text, FontCache::instance().fontForFile(fntFile), alignment);
}

bool LabelBMFont::initWithFont(const std::string& text, BMFont* font, TextAlignment alignment) {
    // A font that could not be had ends here, before any member changes, and makes create return
    // null.
    if (!font) return false;
    m_font = font;
    m_alignment = alignment;
    m_text = text;
    layout();
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    layout();
}

void LabelBMFont::setAlignment(TextAlignment alignment) {
    if (alignment == m_alignment) return;
    m_alignment = alignment;
    layout();
}

// The list is already up to date, as each setter lays out at once. The reference is to the member
// itself, so the next layout replaces what it shows.
const std::vector<LabelBMFont::PlacedGlyph>& LabelBMFont::glyphs() {
    return m_glyphs;
}

void LabelBMFont::layout() {
    m_glyphs.clear();
    if (!m_font) return;
    // Points per font pixel: art made at twice the size (scale 2) gives 0.5.
    const float k = 1.0f / m_font->getArtScale();
    // Positions are summed in 64 bits: a font's metrics may be anything an int holds, and a line
    // of such advances (or a few such line heights) would overflow an int.
    const int64_t lineHeight = m_font->getLineHeight();
    int64_t lines = 1;
    for (char c : m_text)
        if (c == '\n') ++lines;

    struct Raw {
        const BMGlyph* g;
        int64_t x, top, line;
    };
    std::vector<Raw> raw;
    std::vector<int64_t> widths(static_cast<size_t>(lines), 0);
    int64_t line = 0, pen = 0;
    int prev = -1;
    for (size_t i = 0; i < m_text.size();) {
        int cp = nextCodePoint(m_text, i);
        if (cp == '\n') {
            ++line;
            pen = 0;
            prev = -1;
            continue;
        }
        const BMGlyph* g = m_font->glyph(cp);
        if (!g) {
            // A character the font lacks takes no room, and kerning is not applied across it.
            prev = -1;
            continue;
        }
        if (prev >= 0) pen += m_font->kerning(prev, cp);
        // Glyphs without an area, such as a space may be, get no quad but still move the pen
        // below.
        if (g->width > 0 && g->height > 0) raw.push_back({g, pen + g->xOffset, g->yOffset, line});
        // A glyph may reach past its advance. With the pen at 10, advance 8, offset 1 and width
        // 12, the line reaches 23 and not 18, so the drawn edge stays inside the content size.
        int64_t right = std::max<int64_t>(pen + g->xAdvance, pen + g->xOffset + int64_t{g->width});
        widths[static_cast<size_t>(line)] = std::max(widths[static_cast<size_t>(line)], right);
        pen += g->xAdvance;
        prev = cp;
    }
    int64_t maxWidth = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    const int64_t height = lines * lineHeight;
    for (const Raw& r : raw) {
        int64_t shift = 0;
        int64_t slack = maxWidth - widths[static_cast<size_t>(r.line)];
        // Whole font pixels are used: a line of 60 within a widest line of 101 has a slack of 41
        // and moves by 20.
        if (m_alignment == TextAlignment::Center) shift = slack / 2;
        if (m_alignment == TextAlignment::Right) shift = slack;
        float x = static_cast<float>(r.x + shift);
        // Flips to y upwards. With two lines of height 20, a glyph on the second line with offset
        // 3 and height 12 has its top at 40 - 20 - 3 = 17 and its bottom at 5.
        float yTop = static_cast<float>(height - r.line * lineHeight - r.top);
        float y = yTop - static_cast<float>(r.g->height);
        m_glyphs.push_back({r.g, Vec2(x * k, y * k),
                            Size(static_cast<float>(r.g->width) * k, static_cast<float>(r.g->height) * k)});
    }
    setContentSize(Size(static_cast<float>(maxWidth) * k, static_cast<float>(height) * k));
}

void LabelBMFont::draw(Renderer& renderer) {
    if (!m_font || m_glyphs.empty()) return;
    uint8_t op = getDisplayedOpacity();
    if (op == 0) return;
    Color4B color(getDisplayedColor(), op);
    for (const PlacedGlyph& pg : m_glyphs) {
        if (pg.size.width <= 0 || pg.size.height <= 0) continue;
        Texture* page = m_font->getPageTexture(static_cast<size_t>(pg.glyph->page));
        if (!page) continue;
        // The source rectangle stays in the page's pixels, while the origin and size of the quad
        // are in points.
        Rect src(static_cast<float>(pg.glyph->x), static_cast<float>(pg.glyph->y),
                 static_cast<float>(pg.glyph->width), static_cast<float>(pg.glyph->height));
        renderer.drawTexturedQuad(page, src, false, m_worldTransform, pg.origin, pg.size, color);
    }
}

}  // namespace eng
