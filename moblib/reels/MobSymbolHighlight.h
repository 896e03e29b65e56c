// How a winning symbol is highlighted: each style turns the position's frame
// counter n into a blink, a fade, a scale pulse or a flip. Counter 0 gives the
// symbol's plain look in every style, so drawing with n = 0 undoes an effect.
#pragma once

#include <cstdint>

struct sMobSymbolHighlight {
    bool bHidden = false;    // style 1: not drawn in this phase
    uint8_t nOpacity = 255;  // styles 2 to 4
    float fScaleX = 1.0f;    // styles 5 to 8 and 10: factors on the symbol's own scale
    float fScaleY = 1.0f;
    // Which of the three the style sets; the others stay as the node has them.
    bool bSetsVisibility = false;
    bool bSetsOpacity = false;
    bool bSetsScale = false;
};

// The effect of highlight style nStyle at counter n (negative counts as 0).
// Styles 0, 9 and unknown values have no effect.
sMobSymbolHighlight MobGetSymbolHighlight(int nStyle, int n);
