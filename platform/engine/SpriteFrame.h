// Sprite frames (a rectangle of a texture, possibly trimmed and rotated) and the shared cache
// of frames read from property-list sprite sheets.
#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Types.h"

#include <map>
#include <string>
#include <vector>

namespace eng {

class SpriteFrame : public Ref {
public:
    // rect: position in the texture and upright size of the picture, in pixels; rotated: the
    // picture is stored turned 90 degrees clockwise, so it covers (x, y, height, width) of the
    // texture; offset: centre offset of the trimmed picture inside the original image (y up);
    // originalSize: untrimmed size in pixels (the rect's size when not given).
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated = false,
                               const Vec2& offset = {}, const Size& originalSize = {});
    ~SpriteFrame() override;

    Texture* getTexture() const { return m_texture.get(); }
    const Rect& getRect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    const Vec2& getOffset() const { return m_offset; }
    const Size& getOriginalSize() const { return m_originalSize; }

private:
    SpriteFrame() = default;
    RefPtr<Texture> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();
    // Reads a sheet and adds its frames. The texture is `textureFile` when given, else the
    // sheet's metadata textureFileName (beside the sheet), else the sheet's name with ".png".
    // Returns the names added, in byte-wise name order; empty when the sheet cannot be read
    // or its texture cannot be loaded.
    std::vector<std::string> addSpriteFramesWithFile(const std::string& plist,
                                                     const std::string& textureFile = {});
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr when unknown.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    // Frame names a sheet lists under "frames", in byte-wise name order (empty when unreadable).
    static std::vector<std::string> frameNamesInFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeAllSpriteFrames();
    size_t count() const { return m_frames.size(); }

private:
    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::map<std::string, std::vector<std::string>> m_namesByFile;
};

}  // namespace eng
