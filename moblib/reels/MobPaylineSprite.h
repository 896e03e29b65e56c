// The paylines drawn as coloured polylines over the reels. The points are
// design units placed in the window directly, so the node's own position does
// not move them.
#pragma once

#include "platform/engine/Node.h"
#include "slot/PaylineSpriteInfo.h"

namespace eng {
class Renderer;
}

// Most lines one drawing holds.
constexpr int MOB_MAX_PAYLINES = 50;

class CMobPaylineSprite : public eng::Node {
public:
    // A drawing of nLines lines (at most 50) of the data, which is kept, not
    // copied; every line starts hidden. Width and height (design units) give
    // the node's size.
    static CMobPaylineSprite* spriteWithData(int nWidth, int nHeight, int nLines,
                                             const sMobPaylineSpriteInfo* pLines);

    // Shows or hides one line; indexes outside the lines are ignored.
    void setLineVisible(int nLine, bool bVisible);
    bool isLineVisible(int nLine) const;
    int getNumLines() const { return m_nNumLines; }
    // Texture memory the drawing holds: none.
    int GetMemoryUsage() const { return 0; }

    void draw(eng::Renderer& renderer) override;

private:
    CMobPaylineSprite() = default;

    int m_nNumLines = 0;
    bool m_bLineVisible[MOB_MAX_PAYLINES] = {};
    int m_nWidth = 0;
    int m_nHeight = 0;
    const sMobPaylineSpriteInfo* m_pLines = nullptr;  // not owned
};
