#pragma once
// One payline as the payline drawing shows it: a coloured polyline in design
// units (1024 x 768, origin top left, y down).

#include <cstdint>

// Most points of one line.
constexpr int MOB_MAX_PAYLINE_POINTS = 8;

struct sMobPaylinePoint {
    float x;
    float y;
};

struct sMobPaylineSpriteInfo {
    int32_t nNumPoints;  // at most MOB_MAX_PAYLINE_POINTS
    float fLineWidth;    // design units
    uint8_t nColor[4];   // red, green, blue; the fourth byte is not read
    sMobPaylinePoint sPoints[MOB_MAX_PAYLINE_POINTS];
};
