#pragma once
// Releases the engine's shared caches. Flags, handled in this order:
// 1 sprite frames, 2 textures, 4 bitmap-font descriptions.

enum eMobPurgeFlags {
    MOB_PURGE_SPRITE_FRAMES = 1,
    MOB_PURGE_TEXTURES = 2,
    MOB_PURGE_FONTS = 4,
    // What a screen that is left or built anew releases: its pictures and its fonts.
    MOB_PURGE_TEXTURES_AND_FONTS = MOB_PURGE_TEXTURES | MOB_PURGE_FONTS
};

void MobPurgeData(int flags);
