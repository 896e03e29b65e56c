/*
 * Turns the line-based text description of a bitmap font into metrics, a glyph table, kerning
 * pairs and page textures, and keeps parsed fonts for reuse. Text goes from FileUtils through
 * createWithFile to createWithText, whose parse step cuts each line with splitLine and files the
 * values by tag. Page images are loaded only after the last line is read and the common line
 * checked, so page lines may come before or after it. The cache holds a reference to each font
 * under a string key.
 */
#include "platform/engine/BMFont.h"

#include "platform/engine/FileUtils.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace eng {

namespace {

// Splits one line of the format into its tag and key=value pairs ("quoted values" may hold blanks).
struct Line {
    std::string tag;
    std::map<std::string, std::string> values;
    // Numbers beyond int take its ends (converting them as atoi does is undefined).
    int integer(const char* key, int fallback = 0) const {
        auto it = values.find(key);
        if (it == values.end()) return fallback;
        // The fallback serves a missing key only: text without a leading number gives 0, "12,5"
        // gives 12, and 3000000000 is held at 2147483647.
        return static_cast<int>(
            std::clamp<long long>(std::strtoll(it->second.c_str(), nullptr, 10), INT_MIN, INT_MAX));
    }
    std::string text(const char* key) const {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
};

// The line "char id=65 x=3" gives the tag "char" and the values id "65" and x "3".
Line splitLine(const std::string& s) {
    Line line;
    size_t i = 0, n = s.size();
    auto skipBlanks = [&] {
        while (i < n && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    };
    skipBlanks();
    while (i < n && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') line.tag += s[i++];
    while (true) {
        skipBlanks();
        if (i >= n) break;
        std::string key;
        while (i < n && s[i] != '=' && s[i] != ' ' && s[i] != '\t') key += s[i++];
        std::string value;
        if (i < n && s[i] == '=') {
            ++i;
            if (i < n && s[i] == '"') {
                ++i;
                while (i < n && s[i] != '"') value += s[i++];
                // Steps over the closing quote; if the line ends inside the quotes, the value is
                // what was read so far.
                if (i < n) ++i;
            } else {
                while (i < n && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') value += s[i++];
            }
        }
        // A word without "=" is kept with an empty value, a repeated key keeps its last value, and
        // "=x" is dropped for want of a key.
        if (!key.empty()) line.values[key] = value;
    }
    return line;
}

}  // namespace

BMFont* BMFont::createWithFile(const std::string& fntPath) {
    std::string full = FileUtils::instance().fullPathForFilename(fntPath);
    std::string text;
    if (!FileUtils::instance().getContents(full, text)) return nullptr;
    BMFont* f = createWithText(text, FileUtils::directoryOf(full), true);
    if (f) {
        f->m_path = full;
        f->m_artScale = FileUtils::instance().artScaleOf(full);
    }
    return f;
}

BMFont* BMFont::createWithText(const std::string& text, const std::string& baseDir, bool loadPages) {
    auto* f = new BMFont();
    if (!f->parse(text, baseDir, loadPages)) {
        // The font can be deleted directly here because autorelease has not yet handed it to the
        // pool.
        delete f;
        return nullptr;
    }
    f->autorelease();
    return f;
}

BMFont::~BMFont() = default;

bool BMFont::parse(const std::string& text, const std::string& baseDir, bool loadPages) {
    std::istringstream in(text);
    std::string raw;
    bool haveCommon = false;
    while (std::getline(in, raw)) {
        Line l = splitLine(raw);
        if (l.tag == "info") {
            m_face = l.text("face");
            // The absolute value is taken in long long, since that of INT_MIN does not fit an int;
            // 2147483648 is then cut to INT_MAX, and a size of -32 becomes 32.
            m_size = static_cast<int>(std::min<long long>(std::llabs(l.integer("size")), INT_MAX));
        } else if (l.tag == "common") {
            m_lineHeight = l.integer("lineHeight");
            m_base = l.integer("base");
            m_scaleW = l.integer("scaleW");
            m_scaleH = l.integer("scaleH");
            haveCommon = true;
        } else if (l.tag == "page") {
            int id = l.integer("id");
            // The range bounds the resize below. A first page with id 3 makes four entries, and
            // the unnamed 0 to 2 are skipped when loading.
            if (id < 0 || id > 255) return false;
            if (static_cast<size_t>(id) >= m_pageFiles.size())
                m_pageFiles.resize(static_cast<size_t>(id) + 1);
            m_pageFiles[static_cast<size_t>(id)] = l.text("file");
        } else if (l.tag == "char") {
            BMGlyph g;
            g.id = l.integer("id");
            g.x = l.integer("x");
            g.y = l.integer("y");
            g.width = l.integer("width");
            g.height = l.integer("height");
            g.xOffset = l.integer("xoffset");
            g.yOffset = l.integer("yoffset");
            g.xAdvance = l.integer("xadvance");
            g.page = l.integer("page");
            m_glyphs[g.id] = g;
        } else if (l.tag == "kerning") {
            // The pair is ordered: an amount for 65 then 86 says nothing about 86 then 65.
            m_kerning[{l.integer("first"), l.integer("second")}] = l.integer("amount");
        }
    }
    if (!haveCommon || m_lineHeight <= 0) return false;
    // One slot for each page name, null until loaded here or supplied through setPageTexture.
    m_pages.assign(m_pageFiles.size(), {});
    if (loadPages) {
        for (size_t i = 0; i < m_pageFiles.size(); ++i) {
            if (m_pageFiles[i].empty()) continue;
            // The two parts are simply joined, so baseDir must end in a slash, as directoryOf
            // leaves it.
            std::string path =
                FileUtils::isAbsolutePath(m_pageFiles[i]) ? m_pageFiles[i] : baseDir + m_pageFiles[i];
            Texture* t = TextureCache::instance().addImage(path);
            if (!t) return false;
            m_pages[i] = t;
        }
    }
    return true;
}

Texture* BMFont::getPageTexture(size_t i) const {
    return i < m_pages.size() ? m_pages[i].get() : nullptr;
}

void BMFont::setPageTexture(size_t i, Texture* texture) {
    // Names grow along with the textures so that getPageCount and getPageFile cover the new index.
    if (i >= m_pages.size()) {
        m_pages.resize(i + 1);
        m_pageFiles.resize(i + 1);
    }
    m_pages[i] = texture;
}

const BMGlyph* BMFont::glyph(int id) const {
    auto it = m_glyphs.find(id);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

int BMFont::kerning(int first, int second) const {
    if (m_kerning.empty()) return 0;
    auto it = m_kerning.find({first, second});
    return it == m_kerning.end() ? 0 : it->second;
}

// ---------------------------------------------------------------------------------------

FontCache& FontCache::instance() {
    static FontCache cache;
    return cache;
}

BMFont* FontCache::fontForFile(const std::string& fntFile) {
    std::string full = FileUtils::instance().fullPathForFilename(fntFile);
    auto it = m_fonts.find(full);
    if (it != m_fonts.end()) return it->second.get();
    // A font added with addFont under a name that is not its resolved path is found by the name as
    // given.
    it = m_fonts.find(fntFile);
    if (it != m_fonts.end()) return it->second.get();
    BMFont* f = BMFont::createWithFile(full);
    if (!f) return nullptr;
    // Stored under the resolved path, so names that resolve alike share one font. A failed load
    // stores nothing and is tried again at the next call.
    m_fonts[full] = f;
    return f;
}

void FontCache::addFont(const std::string& key, BMFont* font) {
    if (!font) return;
    m_fonts[key] = font;
}

void FontCache::removeAll() {
    auto all = std::move(m_fonts);  // released when this returns, with the cache already empty
    m_fonts.clear();
}

}  // namespace eng
