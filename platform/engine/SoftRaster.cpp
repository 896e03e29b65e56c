#include "platform/engine/SoftRaster.h"


#include <algorithm>
#include <cstddef>
#include <vector>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::soft {

namespace {

inline uint32_t blendPixel(uint32_t dst, uint32_t src, uint32_t a) {
    // a in 0..255; channels packed as R | G << 8 | B << 16.
    if (a >= 255) return src | 0xFF000000u;
    if (a == 0) return dst;
    uint32_t w = a + (a >> 7);  // 0..256
    uint32_t iw = 256 - w;
    uint32_t rb = (((src & 0x00FF00FFu) * w + (dst & 0x00FF00FFu) * iw) >> 8) & 0x00FF00FFu;
    uint32_t g = (((src & 0x0000FF00u) * w + (dst & 0x0000FF00u) * iw) >> 8) & 0x0000FF00u;
    return rb | g | 0xFF000000u;
}

inline uint32_t mul255(uint32_t x, uint32_t c) {
    uint32_t t = x * c + 128;
    return (t + (t >> 8)) >> 8;  // x * c / 255, rounded
}

// Texel times colour through per-channel tables, built once per picture drawn.
struct Modulator {
    uint8_t r[256], g[256], b[256], a[256];
    Modulator() = default;
    explicit Modulator(const Color4B& c) { set(c); }
    void set(const Color4B& c) {
        for (uint32_t i = 0; i < 256; ++i) {
            r[i] = static_cast<uint8_t>(mul255(i, c.r));
            g[i] = static_cast<uint8_t>(mul255(i, c.g));
            b[i] = static_cast<uint8_t>(mul255(i, c.b));
            a[i] = static_cast<uint8_t>(mul255(i, c.a));
        }
    }
    uint32_t apply(uint32_t texel, uint32_t& alpha) const {
        alpha = a[texel >> 24];
        return r[texel & 0xFF] | (static_cast<uint32_t>(g[(texel >> 8) & 0xFF]) << 8) |
               (static_cast<uint32_t>(b[(texel >> 16) & 0xFF]) << 16);
    }
};

inline int firstPixel(float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); }

} // namespace

void fillRect(Target& t, float x0, float y0, float x1, float y1, const Color4B& color) {
    if (color.a == 0) return;
    int ix0 = std::max(firstPixel(x0), t.clipX0), ix1 = std::min(firstPixel(x1), t.clipX1);
    int iy0 = std::max(firstPixel(y0), t.clipY0), iy1 = std::min(firstPixel(y1), t.clipY1);
    if (ix0 >= ix1 || iy0 >= iy1) return;
    uint32_t src = static_cast<uint32_t>(color.r) | (static_cast<uint32_t>(color.g) << 8) | (static_cast<uint32_t>(color.b) << 16);
    if (color.a == 255) {
        // One row by hand, the others copied from it (block copies beat a store per pixel).
        uint32_t* first = t.surface.pixels + static_cast<std::ptrdiff_t>(iy0) * t.surface.pitch;
        std::fill(first + ix0, first + ix1, src | 0xFF000000u);
        const size_t bytes = static_cast<size_t>(ix1 - ix0) * 4;
        for (int y = iy0 + 1; y < iy1; ++y)
            std::memcpy(t.surface.pixels + static_cast<std::ptrdiff_t>(y) * t.surface.pitch + ix0, first + ix0, bytes);
        return;
    }
    for (int y = iy0; y < iy1; ++y) {
        uint32_t* row = t.surface.pixels + static_cast<std::ptrdiff_t>(y) * t.surface.pitch;
        for (int x = ix0; x < ix1; ++x) row[x] = blendPixel(row[x], src, color.a);
    }
}

void blitRect(Target& t, const Surface& src, float u0, float v0, float u1, float v1, float x0, float y0, float x1,
              float y1, const Color4B& color) {
    if (color.a == 0 || src.width <= 0 || src.height <= 0) return;
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(u0, u1);
    }
    if (y1 < y0) {
        std::swap(y0, y1);
        std::swap(v0, v1);
    }
    if (x1 - x0 <= 0 || y1 - y0 <= 0) return;
    int ix0 = std::max(firstPixel(x0), t.clipX0), ix1 = std::min(firstPixel(x1), t.clipX1);
    int iy0 = std::max(firstPixel(y0), t.clipY0), iy1 = std::min(firstPixel(y1), t.clipY1);
    if (ix0 >= ix1 || iy0 >= iy1) return;
    const float du = (u1 - u0) / (x1 - x0), dv = (v1 - v0) / (y1 - y0);
    const bool white = color.r == 255 && color.g == 255 && color.b == 255;
    const bool plain = white && color.a == 255;
    const int64_t stepU = static_cast<int64_t>(du * 65536.0f);
    const int64_t maxU = static_cast<int64_t>(src.width - 1), maxV = static_cast<int64_t>(src.height - 1);
    // Source column of every destination column, worked out once for the whole blit.
    static thread_local std::vector<int> cols;
    cols.resize(static_cast<size_t>(ix1 - ix0));
    {
        int64_t u = static_cast<int64_t>((u0 + (static_cast<float>(ix0) + 0.5f - x0) * du) * 65536.0f);
        for (int x = ix0; x < ix1; ++x, u += stepU) {
            int64_t iu = u >> 16;
            cols[static_cast<size_t>(x - ix0)] = static_cast<int>(iu < 0 ? 0 : (iu > maxU ? maxU : iu));
        }
    }
    const int* col = cols.data();
    const int count = ix1 - ix0;
    const Modulator mod(plain ? Color4B(255, 255, 255, 255) : color);
    // Unscaled, unmirrored: the source row is read straight through.
    const bool contiguous = count > 0 && col[count - 1] - col[0] == count - 1 && (count == 1 || col[1] == col[0] + 1);
    for (int y = iy0; y < iy1; ++y) {
        float v = v0 + (static_cast<float>(y) + 0.5f - y0) * dv;
        int64_t iv = std::clamp<int64_t>(static_cast<int64_t>(std::floor(v)), 0, maxV);
        const uint32_t* srow = src.pixels + iv * src.pitch;
        uint32_t* row = t.surface.pixels + static_cast<std::ptrdiff_t>(y) * t.surface.pitch + ix0;
        if (plain && contiguous) {
            const uint32_t* sp = srow + col[0];
            int i = 0;
#if defined(__SSE2__)
            // Four opaque texels at a time are stored as they are.
            const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
            for (; i + 4 <= count; i += 4) {
                __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp + i));
                __m128i opaque = _mm_cmpeq_epi32(_mm_and_si128(px, alphaMask), alphaMask);
                if (_mm_movemask_epi8(opaque) == 0xFFFF) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), px);
                    continue;
                }
                for (int k = i; k < i + 4; ++k) {
                    uint32_t texel = sp[k];
                    uint32_t a = texel >> 24;
                    if (a == 255)
                        row[k] = texel;
                    else if (a)
                        row[k] = blendPixel(row[k], texel & 0x00FFFFFFu, a);
                }
            }
#endif
            for (; i < count; ++i) {
                uint32_t texel = sp[i];
                uint32_t a = texel >> 24;
                if (a == 255)
                    row[i] = texel;
                else if (a)
                    row[i] = blendPixel(row[i], texel & 0x00FFFFFFu, a);
            }
            continue;
        }
        if (plain) {
            int i = 0;
#if defined(__SSE2__)
            for (; i + 4 <= count; i += 4) {
                uint32_t t0 = srow[col[i]], t1 = srow[col[i + 1]], t2 = srow[col[i + 2]], t3 = srow[col[i + 3]];
                if ((t0 & t1 & t2 & t3) >> 24 == 255) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i),
                                     _mm_set_epi32(static_cast<int>(t3), static_cast<int>(t2), static_cast<int>(t1), static_cast<int>(t0)));
                    continue;
                }
                const uint32_t ts[4] = {t0, t1, t2, t3};
                for (int k = 0; k < 4; ++k) {
                    uint32_t a = ts[k] >> 24;
                    if (a == 255)
                        row[i + k] = ts[k];
                    else if (a)
                        row[i + k] = blendPixel(row[i + k], ts[k] & 0x00FFFFFFu, a);
                }
            }
#endif
            for (; i < count; ++i) {
                uint32_t texel = srow[col[i]];
                uint32_t a = texel >> 24;
                if (a == 255)
                    row[i] = texel;
                else if (a)
                    row[i] = blendPixel(row[i], texel & 0x00FFFFFFu, a);
            }
            continue;
        }
        if (white) {  // faded only
            int i = 0;
#if defined(__SSE2__)
            if (contiguous && color.a < 255) {
                // Opaque texels under one fade share one weight: blend four pixels at a time.
                const uint32_t* sp = srow + col[0];
                const uint32_t a = color.a, w = a + (a >> 7);
                const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
                const __m128i zero = _mm_setzero_si128();
                const __m128i ws = _mm_set1_epi16(static_cast<short>(w)), iws = _mm_set1_epi16(static_cast<short>(256 - w));
                for (; i + 4 <= count; i += 4) {
                    __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp + i));
                    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(px, alphaMask), alphaMask)) != 0xFFFF) {
                        for (int k = i; k < i + 4; ++k) {
                            uint32_t texel = sp[k];
                            uint32_t ta = mod.a[texel >> 24];
                            if (ta) row[k] = blendPixel(row[k], texel & 0x00FFFFFFu, ta);
                        }
                        continue;
                    }
                    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
                    __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), ws),
                                                              _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), iws)), 8);
                    __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(px, zero), ws),
                                                              _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), iws)), 8);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_or_si128(_mm_packus_epi16(lo, hi), alphaMask));
                }
            }
#endif
            for (; i < count; ++i) {
                uint32_t texel = srow[col[i]];
                uint32_t a = mod.a[texel >> 24];
                if (a) row[i] = blendPixel(row[i], texel & 0x00FFFFFFu, a);
            }
            continue;
        }
        for (int i = 0; i < count; ++i) {
            uint32_t a;
            uint32_t c = mod.apply(srow[col[i]], a);
            if (a) row[i] = blendPixel(row[i], c, a);
        }
    }
}

void triangle(Target& t, const Surface* src, const float xy[6], const float uv[6], const Color4B& color) {
    convex(t, src, xy, uv, 3, color);
}

void convex(Target& t, const Surface* src, const float* xy, const float* uv, int n, const Color4B& color) {
    if (color.a == 0 || n < 3 || n > 8) return;
    const float x0 = xy[0], y0 = xy[1], x1 = xy[2], y1 = xy[3], x2 = xy[4], y2 = xy[5];
    const float area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    if (std::fabs(area) < 1e-6f) return;
    // Texture coordinates as planes over the screen: u = au * x + bu * y + cu.
    float au = 0, bu = 0, cu = 0, av = 0, bv = 0, cv = 0;
    const bool textured = src && src->width > 0 && src->height > 0;
    if (textured) {
        const float inv = 1.0f / area;
        au = ((uv[2] - uv[0]) * (y2 - y0) - (uv[4] - uv[0]) * (y1 - y0)) * inv;
        bu = ((uv[4] - uv[0]) * (x1 - x0) - (uv[2] - uv[0]) * (x2 - x0)) * inv;
        cu = uv[0] - au * x0 - bu * y0;
        av = ((uv[3] - uv[1]) * (y2 - y0) - (uv[5] - uv[1]) * (y1 - y0)) * inv;
        bv = ((uv[5] - uv[1]) * (x1 - x0) - (uv[3] - uv[1]) * (x2 - x0)) * inv;
        cv = uv[1] - av * x0 - bv * y0;
    }
    float ymin = y0, ymax = y0;
    for (int k = 1; k < n; ++k) {
        ymin = std::min(ymin, xy[k * 2 + 1]);
        ymax = std::max(ymax, xy[k * 2 + 1]);
    }
    int iy0 = std::max(firstPixel(ymin), t.clipY0), iy1 = std::min(firstPixel(ymax), t.clipY1);
    if (iy0 >= iy1) return;
    struct Edge {
        float ya, yb, xa, slope;
    } edges[8];
    int edgeCount = 0;
    for (int k = 0; k < n; ++k) {
        int j = (k + 1) % n;
        float xa = xy[k * 2], ya = xy[k * 2 + 1], xb = xy[j * 2], yb = xy[j * 2 + 1];
        if (ya == yb) continue;
        if (ya > yb) {
            std::swap(xa, xb);
            std::swap(ya, yb);
        }
        edges[edgeCount++] = {ya, yb, xa, (xb - xa) / (yb - ya)};
    }
    const uint32_t solid = static_cast<uint32_t>(color.r) | (static_cast<uint32_t>(color.g) << 8) |
                           (static_cast<uint32_t>(color.b) << 16);
    const bool white = color.r == 255 && color.g == 255 && color.b == 255;
    const bool plain = white && color.a == 255;
    const int32_t su = static_cast<int32_t>(au * 65536.0f), sv = static_cast<int32_t>(av * 65536.0f);
    // Tables of the latest colour, kept: runs of triangles (particles, quads) share one colour.
    static thread_local Modulator cached;
    static thread_local Color4B cachedColor(255, 255, 255, 255);
    static thread_local bool cachedValid = false;
    if (textured && !plain && (!cachedValid || !(cachedColor == color))) {
        cached.set(color);
        cachedColor = color;
        cachedValid = true;
    }
    const Modulator* mod = &cached;
    const int32_t maxU = textured ? src->width - 1 : 0, maxV = textured ? src->height - 1 : 0;
    for (int y = iy0; y < iy1; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        float xl = 1e30f, xr = -1e30f;
        for (int k = 0; k < edgeCount; ++k) {
            const Edge& e = edges[k];
            if (yc < e.ya || yc >= e.yb) continue;
            float x = e.xa + (yc - e.ya) * e.slope;
            xl = std::min(xl, x);
            xr = std::max(xr, x);
        }
        if (xl >= xr) continue;
        int ix0 = std::max(firstPixel(xl), t.clipX0), ix1 = std::min(firstPixel(xr), t.clipX1);
        if (ix0 >= ix1) continue;
        uint32_t* row = t.surface.pixels + static_cast<std::ptrdiff_t>(y) * t.surface.pitch;
        if (!textured) {
            if (color.a == 255)
                std::fill(row + ix0, row + ix1, solid | 0xFF000000u);
            else
                for (int x = ix0; x < ix1; ++x) row[x] = blendPixel(row[x], solid, color.a);
            continue;
        }
        const float xc = static_cast<float>(ix0) + 0.5f;
        int32_t u = static_cast<int32_t>((au * xc + bu * yc + cu) * 65536.0f);
        int32_t v = static_cast<int32_t>((av * xc + bv * yc + cv) * 65536.0f);
        const uint32_t* pix = src->pixels;
        const int pitch = src->pitch;
        // Coordinates change linearly along the row: when both ends sample inside the
        // picture, every pixel between does too and needs no clamping.
        const int32_t lastU = (u + su * (ix1 - 1 - ix0)) >> 16, lastV = (v + sv * (ix1 - 1 - ix0)) >> 16;
        const bool inside = (u >> 16) >= 0 && (u >> 16) <= maxU && (v >> 16) >= 0 && (v >> 16) <= maxV && lastU >= 0 &&
                            lastU <= maxU && lastV >= 0 && lastV <= maxV;
        if (plain && inside) {
            int x = ix0;
#if defined(__SSE2__)
            // Groups of four opaque texels are stored together.
            for (; x + 4 <= ix1; x += 4) {
                uint32_t t0 = pix[(v >> 16) * pitch + (u >> 16)];
                uint32_t t1 = pix[((v + sv) >> 16) * pitch + ((u + su) >> 16)];
                uint32_t t2 = pix[((v + 2 * sv) >> 16) * pitch + ((u + 2 * su) >> 16)];
                uint32_t t3 = pix[((v + 3 * sv) >> 16) * pitch + ((u + 3 * su) >> 16)];
                u += 4 * su;
                v += 4 * sv;
                if ((t0 & t1 & t2 & t3) >> 24 == 255) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x),
                                     _mm_set_epi32(static_cast<int>(t3), static_cast<int>(t2), static_cast<int>(t1), static_cast<int>(t0)));
                    continue;
                }
                const uint32_t ts[4] = {t0, t1, t2, t3};
                for (int k = 0; k < 4; ++k) {
                    uint32_t a = ts[k] >> 24;
                    if (a == 255)
                        row[x + k] = ts[k];
                    else if (a)
                        row[x + k] = blendPixel(row[x + k], ts[k] & 0x00FFFFFFu, a);
                }
            }
#endif
            for (; x < ix1; ++x, u += su, v += sv) {
                uint32_t texel = pix[(v >> 16) * pitch + (u >> 16)];
                uint32_t a = texel >> 24;
                if (a == 255)
                    row[x] = texel;
                else if (a)
                    row[x] = blendPixel(row[x], texel & 0x00FFFFFFu, a);
            }
            continue;
        }
        if (plain) {
            for (int x = ix0; x < ix1; ++x, u += su, v += sv) {
                int32_t iu = u >> 16, iv = v >> 16;
                iu = iu < 0 ? 0 : (iu > maxU ? maxU : iu);
                iv = iv < 0 ? 0 : (iv > maxV ? maxV : iv);
                uint32_t texel = pix[iv * pitch + iu];
                uint32_t a = texel >> 24;
                if (a == 255)
                    row[x] = texel;
                else if (a)
                    row[x] = blendPixel(row[x], texel & 0x00FFFFFFu, a);
            }
            continue;
        }
        for (int x = ix0; x < ix1; ++x, u += su, v += sv) {
            int32_t iu = u >> 16, iv = v >> 16;
            iu = iu < 0 ? 0 : (iu > maxU ? maxU : iu);
            iv = iv < 0 ? 0 : (iv > maxV ? maxV : iv);
            uint32_t a;
            uint32_t c = mod->apply(pix[iv * pitch + iu], a);
            if (a) row[x] = blendPixel(row[x], c, a);
        }
    }
}

} // namespace eng::soft
