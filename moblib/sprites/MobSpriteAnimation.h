// An animated sprite: the playback state and the three playback operations.
#pragma once

#include "moblib/sprites/MobAnimPlayback.h"
#include "moblib/sprites/MobSprite.h"

class CMobSpriteSheet;

// The directories CreateAnimation takes names from: sheets (".plist") and
// images, of the application and of the machine. The pointers are kept, so
// they may point at buffers that are filled later.
struct sMobAnimationDirs {
    const char* pszAppSheetDir;
    const char* pszGameSheetDir;
    const char* pszAppImageDir;
    const char* pszGameImageDir;
};
void MobSetAnimationDirs(const sMobAnimationDirs& dirs);
const sMobAnimationDirs& MobGetAnimationDirs();

class CMobSpriteAnimation : public CMobSprite, public sMobAnimPlayback {
public:
    // Starts playback in an eMobSpriteAnimPlay mode; false for a mode outside 1..10.
    virtual bool play(int nMode, float fFramesPerSecond, int nLoops) = 0;
    // Ends playback; the frame on show stays.
    virtual bool stop() = 0;
    // Shows frame min(count, max(1, frame)).
    virtual void setFrame(int nFrame) = 0;

    // A sheet of a ".plist" from the sheet directory, none for a ".bik" video,
    // else a one-frame sheet of an image from the image directory; fromApp picks
    // the application's directories over the machine's. The last flag is unused.
    static CMobSpriteSheet* CreateAnimation(const char* pszFile, bool bFromApp, bool bUnused);

    // Builds the path CreateAnimation loads; false for a video or a path that
    // does not fit.
    static bool BuildAnimationPath(const char* pszFile, bool bFromApp, char* pszOut, int nOutSize);
};
