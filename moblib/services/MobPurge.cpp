#include "moblib/services/MobPurge.h"

#include "platform/engine/BMFont.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/Texture.h"

// Nodes keep what they hold alive; the caches only drop their own references
// and fill up again on the next use.
void MobPurgeData(int flags) {
    if (flags & MOB_PURGE_SPRITE_FRAMES) eng::SpriteFrameCache::instance().removeAllSpriteFrames();
    if (flags & MOB_PURGE_TEXTURES) eng::TextureCache::instance().removeAllTextures();
    if (flags & MOB_PURGE_FONTS) eng::FontCache::instance().removeAll();
}
