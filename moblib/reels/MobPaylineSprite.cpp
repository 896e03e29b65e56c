/*
 * Draws the visible paylines as straight segments, converting their design points to window pixels
 * on each draw, so a change of the global scales shows the next time it draws. The line data stays
 * with the caller and must outlive the sprite.
 */
#include "moblib/reels/MobPaylineSprite.h"

#include <algorithm>
#include <cmath>

#include "moblib/MobLibGlobals.h"
#include "moblib/ui/MobDesignSpace.h"
#include "platform/engine/Renderer.h"

namespace {

// Halves go up: 2.5 gives 3 and -2.5 gives -2.
int Round(float f) {
    return static_cast<int>(std::floor(f + 0.5f));
}

// Design y runs down and window y runs up, hence the subtraction: with scale 1 and height 768, y
// 100 becomes 668.
eng::Vec2 WindowPoint(const sMobPaylinePoint& p) {
    return eng::Vec2(static_cast<float>(Round(p.x * MobLib::g_fPosScaleX)),
                     static_cast<float>(MobLib::g_nHeight - Round(p.y * MobLib::g_fPosScaleY)));
}

}  // namespace

CMobPaylineSprite* CMobPaylineSprite::spriteWithData(int nWidth, int nHeight, int nLines,
                                                     const sMobPaylineSpriteInfo* pLines) {
    CMobPaylineSprite* pSprite = new CMobPaylineSprite();
    if (!pSprite->init()) {
        delete pSprite;
        return nullptr;
    }
    pSprite->m_nWidth = nWidth;
    pSprite->m_nHeight = nHeight;
    pSprite->m_pLines = pLines;
    // Without data the count is 0, which keeps draw from reading through a null pointer.
    pSprite->m_nNumLines = pLines ? std::clamp(nLines, 0, MOB_MAX_PAYLINES) : 0;
    pSprite->setContentSize(eng::Size(static_cast<float>(nWidth), static_cast<float>(nHeight)));
    pSprite->autorelease();
    return pSprite;
}

void CMobPaylineSprite::setLineVisible(int nLine, bool bVisible) {
    if (nLine < 0 || nLine >= m_nNumLines) return;
    m_bLineVisible[nLine] = bVisible;
}

bool CMobPaylineSprite::isLineVisible(int nLine) const {
    return nLine >= 0 && nLine < m_nNumLines && m_bLineVisible[nLine];
}

void CMobPaylineSprite::draw(eng::Renderer& renderer) {
    for (int n = 0; n < m_nNumLines; ++n) {
        if (!m_bLineVisible[n]) continue;
        const sMobPaylineSpriteInfo& line = m_pLines[n];
        const float fWidth = line.fLineWidth * MobLib::g_fCommonScaleY;
        const eng::Color4B color(line.nColor[0], line.nColor[1], line.nColor[2], 255);
        // A line of fewer than two points draws nothing, as the loop starts at the second.
        const int nPoints = std::clamp(line.nNumPoints, 0, MOB_MAX_PAYLINE_POINTS);
        for (int i = 1; i < nPoints; ++i)
            renderer.drawLine(WindowPoint(line.sPoints[i - 1]), WindowPoint(line.sPoints[i]), fWidth, color);
    }
}
