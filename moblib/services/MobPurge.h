#pragma once
// Releases the engine's shared caches. Flags, handled in this order:
// 1 sprite frames, 2 textures, 4 bitmap-font descriptions.

enum eMobPurgeFlags {
    MOB_PURGE_SPRITE_FRAMES = 1,
    MOB_PURGE_TEXTURES = 2,
    MOB_PURGE_FONTS = 4
};

void MobPurgeData(int flags);
