/*
 * Resolves the name to a path first, so a rejected name gives null without a load.
 */
#include "data/state/ProgressionAnimation.h"

#include "moblib/sprites/MobSpriteSheet.h"

CMobSpriteSheet* CreateAnimation(const char* name, bool bFromApp, bool) {
    char path[512];
    if (!GetAnimationPath(name, bFromApp, path, sizeof path)) return nullptr;
    return CMobSpriteSheet::create(path);
}
