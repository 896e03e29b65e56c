// Every image of the game: an engine sprite whose creators report failures
// through the library's last-error slot.
#pragma once

#include <cstdint>

#include "platform/engine/Sprite.h"

class CMobSprite : public eng::Sprite {
public:
    // A sprite of an image file; null on failure, with last error 1 and the file name.
    static CMobSprite* create(const char* pszFile);
    // A sprite of a frame in the sprite-frame cache; null on failure, with last
    // error 1 and the frame name.
    static CMobSprite* createWithSpriteFrameName(const char* pszName);
    // A solid rectangle of width x height design units, top-left anchored at
    // design (x, y), tinted and faded. Never fails.
    static CMobSprite* CreateTexture(int nX, int nY, int nWidth, int nHeight, uint8_t nRed, uint8_t nGreen,
                                     uint8_t nBlue, uint8_t nAlpha);
};
