// The software rasterizer used when frames are drawn into a memory surface (headless): nearest
// sampling, colour modulation and alpha blending on 32-bit RGBA pixels (R in the lowest byte).
// SDL's own software renderer is correct but slow for tinted, faded, scaled and turned
// pictures, which make up most of a game frame.
#pragma once

#include "platform/engine/Types.h"

#include <cstdint>

namespace eng::soft {

struct Surface {
    uint32_t* pixels = nullptr;
    int pitch = 0;  // in pixels
    int width = 0, height = 0;
};

struct Target {
    Surface surface;
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  // half-open, pixels
};

// Fills the pixels whose centres lie in [x0, x1) x [y0, y1), blending `color`.
void fillRect(Target& t, float x0, float y0, float x1, float y1, const Color4B& color);

// Copies the texel rectangle from (u0, v0) to (u1, v1) (u1 < u0 mirrors) onto the pixel
// rectangle [x0, x1) x [y0, y1), modulated by `color`.
void blitRect(Target& t, const Surface& src, float u0, float v0, float u1, float v1, float x0, float y0,
              float x1, float y1, const Color4B& color);

// Scaled blits (a picture drawn larger, smaller or mirrored) take a faster way where the processor
// has the instructions for it: rows that read the same row of the picture are drawn together, and
// four pixels' texels come from one load and one shuffle. The pixels are the same as the plain
// way's. Off, every blit is drawn the plain way (for tests that compare the two); on by default.
void setScaledBlitFastPath(bool on);
// Whether scaled blits take the faster way now (switched on and the processor has it).
bool scaledBlitFastPath();

// One triangle: xy in pixels, uv in texels (ignored without a source), modulated by `color`.
void triangle(Target& t, const Surface* src, const float xy[6], const float uv[6], const Color4B& color);

// A convex polygon of n (3 to 8) corners whose texture mapping is affine (the first three
// corners define it), e.g. a turned or sheared picture drawn in one pass.
void convex(Target& t, const Surface* src, const float* xy, const float* uv, int n, const Color4B& color);

}  // namespace eng::soft
