/*
 * Reads sprite sheets and keeps their frames in a shared store, looked up by name. Loading
 * resolves and parses the sheet, picks a texture path, gets the texture from the texture cache,
 * then turns each readable entry into a SpriteFrame. Besides the frames, the cache records which
 * names a sheet added, under the sheet's resolved path, so that the sheet can be removed as a
 * unit. Names are shared by all sheets: adding a frame under a name already present replaces the
 * earlier one.
 */
#include "platform/engine/SpriteFrame.h"

#include "platform/engine/FileUtils.h"
#include "platform/engine/Plist.h"

#include <cstdlib>

namespace eng {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    if (!texture) return nullptr;
    auto* f = new SpriteFrame();
    f->m_texture = texture;
    f->m_rect = rect;
    f->m_rotated = rotated;
    f->m_offset = offset;
    // Both sides must be positive to count as given: a source of 100 x 0 is dropped whole and the
    // rect's size is used.
    f->m_originalSize = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    // A caller that keeps the frame needs a reference of its own, as the cache has through RefPtr.
    f->autorelease();
    return f;
}

SpriteFrame::~SpriteFrame() = default;

// ---------------------------------------------------------------------------------------

namespace {

// All numbers of a text such as "{{1,2},{3,4}}".
std::vector<float> numbersIn(const std::string& s) {
    std::vector<float> out;
    const char* p = s.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot starts like a number but strtof consumes nothing; without this
            // step the loop would stay on it forever.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(v);
            // Going on from where strtof stopped keeps a number in one piece: "-3.5,7" gives -3.5
            // and then 7.
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

// Common form of the entry layouts readFrame accepts. A source left unset makes
// SpriteFrame::create fall back to the rect's size.
struct FrameData {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size source;
};

// The keys present choose the layout, tested in a fixed order, and the first match decides. False
// means the entry has no usable rectangle, and the caller skips it.
bool readFrame(const PlistValue& d, FrameData& f) {
    if (d.has("frame")) {
        auto r = numbersIn(d["frame"].asString());
        if (r.size() < 4) return false;
        f.rect = Rect(r[0], r[1], r[2], r[3]);
        auto o = numbersIn(d["offset"].asString());
        // A missing or short offset is not an error; the default stays.
        if (o.size() >= 2) f.offset = Vec2(o[0], o[1]);
        f.rotated = d["rotated"].asBool();
        auto s = numbersIn(d["sourceSize"].asString());
        if (s.size() >= 2) f.source = Size(s[0], s[1]);
        return true;
    }
    if (d.has("textureRect")) {
        auto r = numbersIn(d["textureRect"].asString());
        if (r.size() < 4) return false;
        f.rect = Rect(r[0], r[1], r[2], r[3]);
        auto o = numbersIn(d["spriteOffset"].asString());
        if (o.size() >= 2) f.offset = Vec2(o[0], o[1]);
        f.rotated = d["textureRotated"].asBool();
        auto s = numbersIn(d["spriteSourceSize"].asString());
        if (s.size() >= 2) f.source = Size(s[0], s[1]);
        return true;
    }
    // This layout stores each number under its own key and has no rotation flag, so rotated stays
    // false.
    if (d.has("x") && d.has("width")) {
        f.rect = Rect(static_cast<float>(d["x"].asReal()), static_cast<float>(d["y"].asReal()),
                      static_cast<float>(d["width"].asReal()), static_cast<float>(d["height"].asReal()));
        f.offset = Vec2(static_cast<float>(d["offsetX"].asReal()), static_cast<float>(d["offsetY"].asReal()));
        // Only the magnitude counts: -64 becomes 64, where a negative side would make create
        // ignore the size.
        f.source = Size(static_cast<float>(std::abs(d["originalWidth"].asReal())),
                        static_cast<float>(std::abs(d["originalHeight"].asReal())));
        return true;
    }
    return false;
}

// A file next to the sheet wins over one of the same name that the general file lookup would find.
std::string resolveBeside(const std::string& plistFull, const std::string& file) {
    if (FileUtils::isAbsolutePath(file)) return file;
    std::string beside = FileUtils::directoryOf(plistFull) + file;
    if (FileUtils::instance().isFileExist(beside)) return beside;
    return FileUtils::instance().fullPathForFilename(file);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

// Each early return comes before the first frame is stored, so a failed load leaves the frames
// already cached as they were.
std::vector<std::string> SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                                                   const std::string& textureFile) {
    std::string full = FileUtils::instance().fullPathForFilename(plist);
    PlistValue root;
    if (!PlistValue::loadFile(full, root) || !root.isDict()) return {};
    const PlistValue& frames = root["frames"];
    if (!frames.isDict()) return {};

    std::string texPath;
    if (!textureFile.empty()) {
        texPath = resolveBeside(full, textureFile);
    } else {
        const PlistValue& meta = root["metadata"];
        std::string name = meta["textureFileName"].asString();
        if (name.empty()) name = meta["realTextureFileName"].asString();
        if (!name.empty()) {
            texPath = resolveBeside(full, name);
        } else {
            // "ui/menu.plist" becomes "ui/menu.png"; a path without ".plist" just gets ".png"
            // added.
            texPath = full;
            auto pos = texPath.rfind(".plist");
            if (pos != std::string::npos)
                texPath.replace(pos, 6, ".png");
            else
                texPath += ".png";
        }
    }
    Texture* texture = TextureCache::instance().addImage(texPath);
    if (!texture) return {};

    std::vector<std::string> names;
    for (const auto& [name, d] : frames.dict()) {
        // Made anew for each entry, so optional values cannot carry over from the previous one.
        FrameData f;
        if (!readFrame(d, f)) continue;
        SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.source);
        addSpriteFrame(frame, name);
        names.push_back(name);
    }
    // Loading the same sheet again replaces its list instead of adding to it.
    m_namesByFile[full] = names;
    return names;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    m_frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

// Parses the sheet only, loading no texture and adding no frame. Entries are not checked, so names
// that addSpriteFramesWithFile would skip are listed too.
std::vector<std::string> SpriteFrameCache::frameNamesInFile(const std::string& plist) {
    PlistValue root;
    if (!PlistValue::loadFile(FileUtils::instance().fullPathForFilename(plist), root)) return {};
    std::vector<std::string> names;
    for (const auto& kv : root["frames"].dict()) names.push_back(kv.first);
    return names;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = m_frames.find(name);
    if (it == m_frames.end()) return;
    m_frames.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = m_namesByFile.find(FileUtils::instance().fullPathForFilename(plist));
    if (it == m_namesByFile.end()) return;
    // Names already removed one by one are simply not found.
    for (const auto& n : it->second) removeSpriteFrameByName(n);
    m_namesByFile.erase(it);
}

void SpriteFrameCache::removeAllSpriteFrames() {
    auto all = std::move(m_frames);  // released when this returns, with the cache already empty
    // A moved-from map is valid but its content is unspecified; clearing makes it certainly empty.
    m_frames.clear();
    m_namesByFile.clear();
}

}  // namespace eng
