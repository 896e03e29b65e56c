// An animation stepping through the frames of a sprite sheet (or one still
// image), driven by its own per-frame update.
#pragma once

#include <vector>

#include "moblib/sprites/MobSpriteAnimation.h"
#include "platform/engine/SpriteFrame.h"

class CMobSpriteSheet : public CMobSpriteAnimation {
public:
    using FrameList = std::vector<eng::RefPtr<eng::SpriteFrame>>;

    // From a property-list sheet (a name containing ".plist"; its frames in
    // byte-wise name order, texture from pszTextureFile when given) or from a
    // single image file. Null when nothing could be loaded.
    static CMobSpriteSheet* create(const char* pszFile, const char* pszTextureFile = nullptr);

    bool play(int nMode, float fFramesPerSecond, int nLoops) override;
    bool stop() override;
    void setFrame(int nFrame) override;

    // Fill the frame list and show its first frame; false when no frame came.
    bool addFrames(const char* pszFile);
    bool addFrames(const char* pszFile, const char* pszTextureFile);
    bool addFrames(const FrameList& frames);

    const FrameList& getFrames() const { return m_frames; }
    void update(float dt) override;

    ~CMobSpriteSheet() override;

private:
    FrameList m_frames;  // play order; empty when there are none
};
