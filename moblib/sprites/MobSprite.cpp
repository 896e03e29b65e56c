/*
 * Creates sprites from files, cached frames or a plain colour. Each creator first clears the last
 * error, so a later check reflects this call, and hands the finished sprite to the autorelease
 * pool. Callers that want to keep it must retain it or add it to a parent.
 */
#include "moblib/sprites/MobSprite.h"

#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobLastError.h"
#include "moblib/ui/MobPosition.h"
#include "platform/engine/Texture.h"

CMobSprite* CMobSprite::create(const char* pszFile) {
    MobSetLastError(0, nullptr);
    CMobSprite* pSprite = new CMobSprite();
    if (!pszFile || !pSprite->initWithFile(pszFile)) {
        // Deleted directly because it is not yet in the autorelease pool; doing both would release
        // it twice.
        delete pSprite;
        MobSetLastError(1, pszFile);
        return nullptr;
    }
    pSprite->autorelease();
    return pSprite;
}

CMobSprite* CMobSprite::createWithSpriteFrameName(const char* pszName) {
    MobSetLastError(0, nullptr);
    CMobSprite* pSprite = new CMobSprite();
    if (!pszName || !pSprite->initWithSpriteFrameName(pszName)) {
        delete pSprite;
        MobSetLastError(1, pszName);
        return nullptr;
    }
    pSprite->autorelease();
    return pSprite;
}

CMobSprite* CMobSprite::CreateTexture(int nX, int nY, int nWidth, int nHeight, uint8_t nRed, uint8_t nGreen,
                                      uint8_t nBlue, uint8_t nAlpha) {
    MobSetLastError(0, nullptr);
    CMobSprite* pSprite = new CMobSprite();
    // The one white pixel stretched over the rectangle.
    const eng::Rect rect(0.0f, 0.0f, static_cast<float>(nWidth) * MobLib::g_fCommonScaleX,
                         static_cast<float>(nHeight) * MobLib::g_fCommonScaleY);
    // The size is already scaled here: a width of 100 at a common scale of 2 gives 200.
    pSprite->initWithTexture(eng::TextureCache::instance().whiteTexture(), rect);
    pSprite->autorelease();
    pSprite->setColor(eng::Color3B(nRed, nGreen, nBlue));
    pSprite->setOpacity(nAlpha);
    // Anchor (0, 1) is the top-left corner, as the engine's y axis points up.
    MobSetNodePosAnchor(pSprite, nX, nY, 0.0f, 1.0f);
    return pSprite;
}
