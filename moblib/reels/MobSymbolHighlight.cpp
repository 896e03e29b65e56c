/*
 * Turns a style number and a frame counter into a set of visibility, opacity or scale values. Each
 * case sets one bSets flag along with the values it governs, and the rest keep the struct's
 * defaults. No state is kept between calls, so the same style and counter give the same result.
 */
#include "moblib/reels/MobSymbolHighlight.h"

namespace {

// Opacity fading to 60 % and back, 16 steps.
constexpr uint8_t kFade16[16] = {255, 242, 230, 217, 204, 191, 179, 166,
                                 153, 166, 179, 191, 204, 217, 230, 242};
// The same depth over 32 steps.
constexpr uint8_t kFade32[32] = {255, 249, 242, 236, 230, 223, 217, 210, 204, 198, 191,
                                 185, 179, 172, 166, 159, 153, 159, 166, 172, 179, 185,
                                 191, 198, 204, 210, 217, 223, 230, 236, 242, 249};
// Uniform pulse between 0.8 and 1.2.
constexpr float kPulse16[16] = {1.0f, 1.05f, 1.1f, 1.15f, 1.2f, 1.15f, 1.1f, 1.05f,
                                1.0f, 0.95f, 0.9f, 0.85f, 0.8f, 0.85f, 0.9f, 0.95f};
// A flip about the centre with a short rest on each face.
constexpr float kFlip14[14] = {1.0f,  1.0f,  1.0f,  0.6f,  0.2f,  -0.2f, -0.6f,
                               -1.0f, -1.0f, -1.0f, -0.6f, -0.2f, 0.2f,  0.6f};
// A full turn of the x-scale with a size swell.
constexpr float kTurn20[20] = {1.0f,  0.8f,  0.6f,  0.4f,  0.2f,  0.0f, -0.2f, -0.4f, -0.6f, -0.8f,
                               -1.0f, -0.8f, -0.6f, -0.4f, -0.2f, 0.0f, 0.2f,  0.4f,  0.6f,  0.8f};
// Read with the same index as kTurn20, so both must keep 20 entries, matching the modulus in style
// 8.
constexpr float kSwell20[20] = {1.0f, 1.05f, 1.1f, 1.15f, 1.2f, 1.25f, 1.2f, 1.15f, 1.1f, 1.05f,
                                1.0f, 0.95f, 0.9f, 0.85f, 0.8f, 0.75f, 0.8f, 0.85f, 0.9f, 0.95f};

}  // namespace

sMobSymbolHighlight MobGetSymbolHighlight(int nStyle, int n) {
    // A negative n would give a negative remainder and index before the start of a table.
    if (n < 0) n = 0;
    sMobSymbolHighlight h;
    switch (nStyle) {
    case 1:
        h.bSetsVisibility = true;
        // Five counts shown, five hidden: n = 7 gives 7 / 5 = 1, odd, so hidden; n = 10 gives 2,
        // shown again.
        h.bHidden = (n / 5) % 2 == 1;
        break;
    case 2:
        h.bSetsOpacity = true;
        h.nOpacity = (n / 4) % 2 == 1 ? 128 : 255;
        break;
    case 3:
        h.bSetsOpacity = true;
        h.nOpacity = kFade16[n % 16];
        break;
    case 4:
        h.bSetsOpacity = true;
        h.nOpacity = kFade32[n % 32];
        break;
    case 5:
    case 10:
        h.bSetsScale = true;
        h.fScaleX = h.fScaleY = kPulse16[n % 16];
        break;
    case 6:
        h.bSetsScale = true;
        h.fScaleX = kFlip14[n % 14];
        break;
    case 7:
        h.bSetsScale = true;
        h.fScaleY = kFlip14[n % 14];
        break;
    case 8:
        h.bSetsScale = true;
        // The swell multiplies both axes, the turn only x: n = 12 gives x = -0.6 * 0.9 = -0.54 and
        // y = 0.9, a mirrored, slightly shrunken symbol.
        h.fScaleX = kTurn20[n % 20] * kSwell20[n % 20];
        h.fScaleY = kSwell20[n % 20];
        break;
    default:
        break;
    }
    return h;
}
