// Bitmap fonts in the AngelCode BMFont text format, and the shared cache of parsed fonts.
#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Texture.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

struct BMGlyph {
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
};

class BMFont : public Ref {
public:
    // Parses a .fnt text file and loads its page images (beside the file); nullptr when the
    // file or a page cannot be read or the description has no common line.
    static BMFont* createWithFile(const std::string& fntPath);
    // Parses description text; pages are loaded relative to `baseDir` unless `loadPages` is false.
    static BMFont* createWithText(const std::string& text, const std::string& baseDir, bool loadPages = true);
    ~BMFont() override;

    const std::string& getFace() const { return m_face; }
    int getSize() const { return m_size; }
    int getLineHeight() const { return m_lineHeight; }
    int getBase() const { return m_base; }
    int getScaleW() const { return m_scaleW; }
    int getScaleH() const { return m_scaleH; }
    size_t getPageCount() const { return m_pageFiles.size(); }
    const std::string& getPageFile(size_t i) const { return m_pageFiles[i]; }
    Texture* getPageTexture(size_t i) const;  // null when pages were not loaded
    // Supplies a page picture made in memory (for fonts built by the program itself).
    void setPageTexture(size_t i, Texture* texture);
    const BMGlyph* glyph(int id) const;
    size_t glyphCount() const { return m_glyphs.size(); }
    int kerning(int first, int second) const;
    const std::string& getPath() const { return m_path; }
    // Pixels a point of its metrics: 2 for a font made at twice the size (FileUtils::artScaleOf).
    float getArtScale() const { return m_artScale; }

private:
    BMFont() = default;
    bool parse(const std::string& text, const std::string& baseDir, bool loadPages);

    std::string m_path;
    float m_artScale = 1.0f;
    std::string m_face;
    int m_size = 0;
    int m_lineHeight = 0;
    int m_base = 0;
    int m_scaleW = 0, m_scaleH = 0;
    std::vector<std::string> m_pageFiles;
    std::vector<RefPtr<Texture>> m_pages;
    std::unordered_map<int, BMGlyph> m_glyphs;
    std::map<std::pair<int, int>, int> m_kerning;
};

class FontCache {
public:
    static FontCache& instance();
    // The parsed font of a .fnt file (resolved through FileUtils), loaded once.
    BMFont* fontForFile(const std::string& fntFile);
    void addFont(const std::string& key, BMFont* font);
    void removeAll();
    size_t count() const { return m_fonts.size(); }

private:
    std::map<std::string, RefPtr<BMFont>> m_fonts;
};

}  // namespace eng
