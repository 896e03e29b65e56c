/*
 * Plays an animation by swapping the sprite's frame among a stored list. The list comes from a
 * plist, a single image or ready frames, and loading shows the first one. The inherited playback
 * state decides the frame number, while this class displays it and keeps the per-frame update
 * registered during a run. The update flag must match the actual registration, as play, stop and
 * the destructor rely on it.
 */
#include "moblib/sprites/MobSpriteSheet.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/engine/FileUtils.h"
#include "platform/engine/Plist.h"

namespace {

// Frame names of a sheet's "frames" dictionary in plain byte order, so that a
// name ending in 10 sorts before the same name ending in 2.
std::vector<std::string> SortedFrameNames(const char* pszFile) {
    // Every failure returns this list empty, which addFrames then reports as a failed load.
    std::vector<std::string> names;
    eng::PlistValue root;
    const std::string path = eng::FileUtils::instance().fullPathForFilename(pszFile);
    if (!eng::PlistValue::loadFile(path, root) || !root.isDict()) return names;
    const eng::PlistValue& frames = root["frames"];
    if (!frames.isDict()) return names;
    for (const auto& entry : frames.dict()) names.push_back(entry.first);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::strcmp(a.c_str(), b.c_str()) < 0;  // strcmp compares unsigned bytes
    });
    return names;
}

}  // namespace

CMobSpriteSheet* CMobSpriteSheet::create(const char* pszFile, const char* pszTextureFile) {
    if (!pszFile) return nullptr;
    CMobSpriteSheet* pSheet = new CMobSpriteSheet();
    if (!pSheet->init() || !pSheet->addFrames(pszFile, pszTextureFile)) {
        delete pSheet;
        return nullptr;
    }
    pSheet->autorelease();
    return pSheet;
}

CMobSpriteSheet::~CMobSpriteSheet() {
    if (m_bScheduled) unscheduleUpdate();
}

bool CMobSpriteSheet::addFrames(const char* pszFile) {
    return addFrames(pszFile, nullptr);
}

// Replaces the current frames rather than extending them. The old list is untouched until the new
// one is known to hold something, so a failed load keeps the previous animation.
bool CMobSpriteSheet::addFrames(const char* pszFile, const char* pszTextureFile) {
    if (!pszFile) return false;
    if (std::strstr(pszFile, ".plist")) {
        eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
        if (cache.addSpriteFramesWithFile(pszFile, pszTextureFile ? pszTextureFile : "").empty())
            return false;
        FrameList frames;
        // The cache must be filled before this lookup by name. Names it cannot resolve are
        // skipped, so the frame count may be lower than the number of names.
        for (const std::string& name : SortedFrameNames(pszFile))
            if (eng::SpriteFrame* pFrame = cache.spriteFrameByName(name)) frames.emplace_back(pFrame);
        if (frames.empty()) return false;
        m_frames = std::move(frames);
        m_nFrameCount = static_cast<int>(m_frames.size());
        m_nAnimType = 2;
        setFrame(1);
        return true;
    }
    CMobSprite* pImage = CMobSprite::create(pszFile);
    if (!pImage) return false;
    // The sprite is just a temporary loader; the reference held in the list keeps its frame alive
    // after the sprite is released.
    return addFrames(FrameList{eng::RefPtr<eng::SpriteFrame>(pImage->getSpriteFrame())});
}

bool CMobSpriteSheet::addFrames(const FrameList& frames) {
    FrameList kept;
    // Null entries are dropped here, so setFrame can use any stored entry without a test.
    for (const auto& pFrame : frames)
        if (pFrame) kept.push_back(pFrame);
    if (kept.empty()) return false;
    m_frames = std::move(kept);
    m_nFrameCount = static_cast<int>(m_frames.size());
    m_nAnimType = m_nFrameCount > 1 ? 2 : 0;
    setFrame(1);
    return true;
}

bool CMobSpriteSheet::play(int nMode, float fFramesPerSecond, int nLoops) {
    // Without frames this reports success but starts nothing, even for an invalid mode.
    if (m_frames.empty()) return true;
    // Any earlier run ends before the mode is checked, so a refused mode leaves the sheet stopped.
    stop();
    if (!StartPlayback(nMode, fFramesPerSecond, nLoops)) return false;
    // Shows the starting frame at once instead of after the first interval.
    setFrame(m_nCurrentFrame);
    if (!m_bScheduled) {
        scheduleUpdate();
        m_bScheduled = true;
    }
    return true;
}

bool CMobSpriteSheet::stop() {
    if (m_bScheduled) unscheduleUpdate();
    m_bScheduled = false;
    StopPlayback();
    return true;
}

void CMobSpriteSheet::setFrame(int nFrame) {
    if (m_frames.empty()) return;
    const int nShown = SetCurrentFrame(nFrame);
    // Frame numbers start at 1 and the list at 0, so frame 1 is entry 0. The clamped number is
    // used, which keeps the index in range.
    setSpriteFrame(m_frames[static_cast<size_t>(nShown - 1)].get());
}

void CMobSpriteSheet::update(float dt) {
    if (m_frames.empty()) return;
    const eStep step = StepPlayback(dt);
    if (step == eStepNone) return;
    // Stopping first is fine because it leaves the current frame number alone, so the final frame
    // is still shown below.
    if (step == eStepShowAndStop) stop();
    setFrame(m_nCurrentFrame);
}
