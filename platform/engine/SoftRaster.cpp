#include "platform/engine/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <tmmintrin.h>
#define TORVANE_SPREAD 1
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

// How texels become pixels: as they are (plain) or times a colour (tint and fade), then
// blended by their alpha.
struct Shade {
    Color4B color;
    bool plain;
#if defined(__SSE2__)
    __m128i mul;  // r, g, b, a multipliers for two pixels, 16 bits a channel
#endif
    explicit Shade(const Color4B& c) : color(c), plain(c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255) {
#if defined(__SSE2__)
        mul = _mm_setr_epi16(c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a);
#endif
    }
};

template <bool Plain>
inline uint32_t shadePixel(uint32_t dst, uint32_t texel, const Shade& s) {
    if constexpr (Plain) {
        uint32_t a = texel >> 24;
        if (a == 255) return texel;
        return a ? blendPixel(dst, texel & 0x00FFFFFFu, a) : dst;
    } else {
        uint32_t a = mul255(texel >> 24, s.color.a);
        if (a == 0) return dst;
        uint32_t c = mul255(texel & 0xFFu, s.color.r) | (mul255((texel >> 8) & 0xFFu, s.color.g) << 8) |
                     (mul255((texel >> 16) & 0xFFu, s.color.b) << 16);
        return blendPixel(dst, c, a);
    }
}

#if defined(__SSE2__)
// The same arithmetic as blendPixel and mul255, four pixels at a time. Every intermediate
// fits 16 bits: x * c + 128 <= 65153 and s * w + d * (256 - w) <= 65280.

// Two pixels as 16-bit channels: source over destination by the source's alpha.
inline __m128i mixHalf(__m128i s, __m128i d) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i w = _mm_add_epi16(a, _mm_srli_epi16(a, 7));
    const __m128i iw = _mm_sub_epi16(_mm_set1_epi16(256), w);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, w), _mm_mullo_epi16(d, iw)), 8);
}

inline __m128i mulHalf(__m128i x, __m128i mul) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, mul), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

inline __m128i alphaMask() {
    return _mm_set1_epi32(static_cast<int>(0xFF000000u));
}

// Four source pixels (channels in 16-bit halves, packed `src`) over four destination pixels;
// where the source alpha is 0 the destination stays as it is, elsewhere it comes out opaque.
inline __m128i mix4(__m128i src, __m128i lo, __m128i hi, __m128i dst) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i out = _mm_or_si128(_mm_packus_epi16(mixHalf(lo, _mm_unpacklo_epi8(dst, zero)),
                                                      mixHalf(hi, _mm_unpackhi_epi8(dst, zero))),
                                     alphaMask());
    const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(src, alphaMask()), zero);
    return _mm_or_si128(_mm_and_si128(clear, dst), _mm_andnot_si128(clear, out));
}

// Four texels onto row[0..3]; Plain: the shade is plain (texels drawn as they are).
template <bool Plain>
[[gnu::always_inline]] inline void put4(uint32_t* row, __m128i texels, const Shade& s) {
    const __m128i zero = _mm_setzero_si128();
    __m128i* at = reinterpret_cast<__m128i*>(row);
    if constexpr (Plain) {
        const __m128i alpha = _mm_and_si128(texels, alphaMask());
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask())) == 0xFFFF) {
            _mm_storeu_si128(at, texels);
            return;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) return;
        _mm_storeu_si128(at, mix4(texels, _mm_unpacklo_epi8(texels, zero), _mm_unpackhi_epi8(texels, zero),
                                  _mm_loadu_si128(at)));
    } else {
        const __m128i alpha = _mm_and_si128(texels, alphaMask());
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) return;
        const __m128i lo = mulHalf(_mm_unpacklo_epi8(texels, zero), s.mul);
        const __m128i hi = mulHalf(_mm_unpackhi_epi8(texels, zero), s.mul);
        if (s.color.a == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask())) == 0xFFFF) {
            // Tinted opaque texels cover what is below.
            _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
            return;
        }
        _mm_storeu_si128(at, mix4(_mm_packus_epi16(lo, hi), lo, hi, _mm_loadu_si128(at)));
    }
}
#endif

// n pixels of one colour blended by alpha a (1..254).
inline void blendRun(uint32_t* row, int n, uint32_t solid, uint32_t a) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i src = _mm_set1_epi32(static_cast<int>(solid | (a << 24)));
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = _mm_unpacklo_epi8(src, zero);
    for (; i + 4 <= n; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(row + i);
        _mm_storeu_si128(at, mix4(src, lo, lo, _mm_loadu_si128(at)));
    }
#endif
    for (; i < n; ++i) row[i] = blendPixel(row[i], solid, a);
}

// n pixels set to one value.
inline void fillRun(uint32_t* row, int n, uint32_t value) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), v);
#endif
    for (; i < n; ++i) row[i] = value;
}

// Positions and texel coordinates before they become integers: NaN reads as 0 and anything
// beyond 2^30 either way as that bound, so no conversion is undefined and a row's sums of steps
// stay within 64 bits. Such values lie far outside any target or picture and are clipped or
// clamped there anyway.
inline float bounded(float x) {
    constexpr float kLimit = 1073741824.0f;
    if (x > -kLimit) return x < kLimit ? x : kLimit;
    return x == x ? -kLimit : 0.0f;
}

// Texel coordinates as 16.16 fixed point.
inline int64_t toFixed(float texels) {
    return static_cast<int64_t>(bounded(texels) * 65536.0f);
}

// ceil and floor by truncation: no library call or rounding-mode sequence per row.
inline int ceilInt(float x) {
    x = bounded(x);
    int i = static_cast<int>(x);
    return static_cast<float>(i) < x ? i + 1 : i;
}

inline int64_t floorInt(float x) {
    x = bounded(x);
    int64_t i = static_cast<int64_t>(x);
    return static_cast<float>(i) > x ? i - 1 : i;
}

inline int firstPixel(float edge) {
    return ceilInt(edge - 0.5f);
}

}  // namespace

namespace {

// The rows of a blit whose source column for every destination column is in `col`.
template <bool Plain>
void blitRows(Target& t, const Surface& src, const int* col, int count, bool contiguous, int ix0, int iy0,
              int iy1, float v0, float y0, float dv, const Shade& shade) {
    const int64_t maxV = static_cast<int64_t>(src.height - 1);
    for (int y = iy0; y < iy1; ++y) {
        float v = v0 + (static_cast<float>(y) + 0.5f - y0) * dv;
        int64_t iv = std::clamp<int64_t>(floorInt(v), 0, maxV);
        const uint32_t* srow = src.pixels + iv * src.pitch;
        uint32_t* row = t.surface.pixels + static_cast<std::ptrdiff_t>(y) * t.surface.pitch + ix0;
        int i = 0;
        if (contiguous) {
            const uint32_t* sp = srow + col[0];
#if defined(__SSE2__)
            for (; i + 4 <= count; i += 4)
                put4<Plain>(row + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp + i)), shade);
#endif
            for (; i < count; ++i) row[i] = shadePixel<Plain>(row[i], sp[i], shade);
            continue;
        }
#if defined(__SSE2__)
        for (; i + 4 <= count; i += 4)
            put4<Plain>(row + i,
                        _mm_setr_epi32(static_cast<int>(srow[col[i]]), static_cast<int>(srow[col[i + 1]]),
                                       static_cast<int>(srow[col[i + 2]]),
                                       static_cast<int>(srow[col[i + 3]])),
                        shade);
#endif
        for (; i < count; ++i) row[i] = shadePixel<Plain>(row[i], srow[col[i]], shade);
    }
}

#if defined(TORVANE_SPREAD)
// Four pixels of a scaled blit whose texels lie within four texels side by side of the source
// row: where those four start, and the byte order that spreads them over the four pixels. `base`
// is -1 for four pixels that do not (their texels are gathered one by one).
struct Spread {
    __m128i order;
    int base;
};

// put4 onto the same four pixels of k rows: what the texels are (clear, opaque or neither) is
// worked out once, and each row gets the pixels put4 would give it.
template <bool Plain>
[[gnu::always_inline]] inline void put4Rows(uint32_t* const* rows, int k, int at, __m128i texels,
                                            const Shade& s) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_and_si128(texels, alphaMask());
    if constexpr (Plain) {
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask())) == 0xFFFF) {
            for (int r = 0; r < k; ++r) _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[r] + at), texels);
            return;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) return;
        const __m128i lo = _mm_unpacklo_epi8(texels, zero), hi = _mm_unpackhi_epi8(texels, zero);
        for (int r = 0; r < k; ++r) {
            __m128i* p = reinterpret_cast<__m128i*>(rows[r] + at);
            _mm_storeu_si128(p, mix4(texels, lo, hi, _mm_loadu_si128(p)));
        }
    } else {
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) return;
        const __m128i lo = mulHalf(_mm_unpacklo_epi8(texels, zero), s.mul);
        const __m128i hi = mulHalf(_mm_unpackhi_epi8(texels, zero), s.mul);
        const __m128i tinted = _mm_packus_epi16(lo, hi);
        if (s.color.a == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask())) == 0xFFFF) {
            for (int r = 0; r < k; ++r) _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[r] + at), tinted);
            return;
        }
        for (int r = 0; r < k; ++r) {
            __m128i* p = reinterpret_cast<__m128i*>(rows[r] + at);
            _mm_storeu_si128(p, mix4(tinted, lo, hi, _mm_loadu_si128(p)));
        }
    }
}

// The rows blitRows draws for a scaled picture, the same pixels: the rows that read the same
// source row (a picture drawn taller than it is) are drawn together, and each four pixels'
// texels are read with one load and one shuffle where `spread` allows.
template <bool Plain>
[[gnu::target("ssse3")]] void blitRowsSpread(Target& t, const Surface& src, const int* col,
                                             const Spread* spread, int count, int ix0, int iy0, int iy1,
                                             float v0, float y0, float dv, const Shade& shade) {
    const int64_t maxV = static_cast<int64_t>(src.height - 1);
    auto sourceRow = [&](int y) {
        float v = v0 + (static_cast<float>(y) + 0.5f - y0) * dv;
        return std::clamp<int64_t>(floorInt(v), 0, maxV);
    };
    constexpr int kMaxRows = 8;
    uint32_t* rows[kMaxRows];
    int64_t iv = iy0 < iy1 ? sourceRow(iy0) : 0;
    for (int y = iy0; y < iy1;) {
        int k = 0;
        int64_t next = iv;
        while (k < kMaxRows && y + k < iy1) {
            if (k > 0) {
                next = sourceRow(y + k);
                if (next != iv) break;
            }
            rows[k] = t.surface.pixels + static_cast<std::ptrdiff_t>(y + k) * t.surface.pitch + ix0;
            ++k;
        }
        const uint32_t* srow = src.pixels + iv * src.pitch;
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            const Spread& g = spread[i >> 2];
            const __m128i texels =
                g.base >= 0
                    ? _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(srow + g.base)),
                                       g.order)
                    : _mm_setr_epi32(static_cast<int>(srow[col[i]]), static_cast<int>(srow[col[i + 1]]),
                                     static_cast<int>(srow[col[i + 2]]), static_cast<int>(srow[col[i + 3]]));
            put4Rows<Plain>(rows, k, i, texels, shade);
        }
        for (; i < count; ++i)
            for (int r = 0; r < k; ++r) rows[r][i] = shadePixel<Plain>(rows[r][i], srow[col[i]], shade);
        y += k;
        if (next == iv && y < iy1) next = sourceRow(y);
        iv = next;
    }
}

// The spread of each four pixels of `col` in a source `width` texels wide (the four texels read
// stay inside the row); false when fewer than half of them can be spread.
bool spreadColumns(const int* col, int count, int width, std::vector<Spread>& out) {
    out.resize(static_cast<size_t>(count / 4));
    int spreadable = 0;
    for (int g = 0; g < count / 4; ++g) {
        const int* c = col + g * 4;
        const int lo = std::min(std::min(c[0], c[1]), std::min(c[2], c[3]));
        const int hi = std::max(std::max(c[0], c[1]), std::max(c[2], c[3]));
        Spread& s = out[static_cast<size_t>(g)];
        if (hi - lo > 3 || lo + 4 > width) {
            s.base = -1;
            s.order = _mm_setzero_si128();
            continue;
        }
        alignas(16) uint8_t order[16];
        for (int k = 0; k < 4; ++k)
            for (int b = 0; b < 4; ++b) order[k * 4 + b] = static_cast<uint8_t>((c[k] - lo) * 4 + b);
        s.base = lo;
        s.order = _mm_load_si128(reinterpret_cast<const __m128i*>(order));
        ++spreadable;
    }
    return spreadable * 2 >= count / 4;
}

#endif

bool g_scaledFastPath = true;

bool processorSpreads() {
#if defined(TORVANE_SPREAD)
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    return ssse3;
#else
    return false;
#endif
}

// One row of a textured polygon: n pixels from `row`, texel coordinates (16.16) starting at
// (u, v) and stepping by (su, sv); `inside`: every sample lies in the picture.
template <bool Plain>
inline void texturedSpan(uint32_t* row, int n, const Surface& src, int64_t u, int64_t v, int64_t su,
                         int64_t sv, bool inside, const Shade& shade) {
    const uint32_t* pix = src.pixels;
    const int pitch = src.pitch;
    int x = 0;
    if (inside) {
#if defined(__SSE2__)
        for (; x + 4 <= n; x += 4) {
            const uint32_t t0 = pix[(v >> 16) * pitch + (u >> 16)];
            const uint32_t t1 = pix[((v + sv) >> 16) * pitch + ((u + su) >> 16)];
            const uint32_t t2 = pix[((v + 2 * sv) >> 16) * pitch + ((u + 2 * su) >> 16)];
            const uint32_t t3 = pix[((v + 3 * sv) >> 16) * pitch + ((u + 3 * su) >> 16)];
            u += 4 * su;
            v += 4 * sv;
            put4<Plain>(row + x,
                        _mm_setr_epi32(static_cast<int>(t0), static_cast<int>(t1), static_cast<int>(t2),
                                       static_cast<int>(t3)),
                        shade);
        }
#endif
        for (; x < n; ++x, u += su, v += sv)
            row[x] = shadePixel<Plain>(row[x], pix[(v >> 16) * pitch + (u >> 16)], shade);
        return;
    }
    const int64_t maxU = src.width - 1, maxV = src.height - 1;
    for (; x < n; ++x, u += su, v += sv) {
        int64_t iu = u >> 16, iv = v >> 16;
        iu = iu < 0 ? 0 : (iu > maxU ? maxU : iu);
        iv = iv < 0 ? 0 : (iv > maxV ? maxV : iv);
        row[x] = shadePixel<Plain>(row[x], pix[iv * pitch + iu], shade);
    }
}

}  // namespace

void fillRect(Target& t, float x0, float y0, float x1, float y1, const Color4B& color) {
    if (color.a == 0) return;
    int ix0 = std::max(firstPixel(x0), t.clipX0), ix1 = std::min(firstPixel(x1), t.clipX1);
    int iy0 = std::max(firstPixel(y0), t.clipY0), iy1 = std::min(firstPixel(y1), t.clipY1);
    if (ix0 >= ix1 || iy0 >= iy1) return;
    uint32_t src = static_cast<uint32_t>(color.r) | (static_cast<uint32_t>(color.g) << 8) |
                   (static_cast<uint32_t>(color.b) << 16);
    if (color.a == 255) {
        // One row by hand, the others copied from it (block copies beat a store per pixel).
        uint32_t* first = t.surface.pixels + static_cast<std::ptrdiff_t>(iy0) * t.surface.pitch;
        fillRun(first + ix0, ix1 - ix0, src | 0xFF000000u);
        const size_t bytes = static_cast<size_t>(ix1 - ix0) * 4;
        for (int y = iy0 + 1; y < iy1; ++y)
            std::memcpy(t.surface.pixels + static_cast<std::ptrdiff_t>(y) * t.surface.pitch + ix0,
                        first + ix0, bytes);
        return;
    }
    for (int y = iy0; y < iy1; ++y)
        blendRun(t.surface.pixels + static_cast<std::ptrdiff_t>(y) * t.surface.pitch + ix0, ix1 - ix0, src,
                 color.a);
}

void blitRect(Target& t, const Surface& src, float u0, float v0, float u1, float v1, float x0, float y0,
              float x1, float y1, const Color4B& color) {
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
    const int64_t stepU = toFixed(du);
    const int64_t maxU = static_cast<int64_t>(src.width - 1);
    const int count = ix1 - ix0;
    // Source column of every destination column, worked out once for the whole blit.
    static thread_local std::vector<int> cols;
    cols.resize(static_cast<size_t>(count));
    int* col = cols.data();
    {
        int64_t u = toFixed(u0 + (static_cast<float>(ix0) + 0.5f - x0) * du);
        for (int i = 0; i < count; ++i, u += stepU) {
            int64_t iu = u >> 16;
            col[i] = static_cast<int>(iu < 0 ? 0 : (iu > maxU ? maxU : iu));
        }
    }
    // Unscaled, unmirrored: the source row is read straight through.
    bool contiguous = true;
    for (int i = 1; i < count && contiguous; ++i) contiguous = col[i] == col[0] + i;
    const Shade shade(color);
#if defined(TORVANE_SPREAD)
    // Scaled: the faster way when it has something to gain, four pixels in two spread from side by
    // side texels or rows drawn together (the picture drawn taller than it is).
    if (!contiguous && g_scaledFastPath && processorSpreads()) {
        static thread_local std::vector<Spread> spread;
        if (spreadColumns(col, count, src.width, spread) || dv < 1.0f) {
            if (shade.plain)
                blitRowsSpread<true>(t, src, col, spread.data(), count, ix0, iy0, iy1, v0, y0, dv, shade);
            else
                blitRowsSpread<false>(t, src, col, spread.data(), count, ix0, iy0, iy1, v0, y0, dv, shade);
            return;
        }
    }
#endif
    if (shade.plain)
        blitRows<true>(t, src, col, count, contiguous, ix0, iy0, iy1, v0, y0, dv, shade);
    else
        blitRows<false>(t, src, col, count, contiguous, ix0, iy0, iy1, v0, y0, dv, shade);
}

void setScaledBlitFastPath(bool on) {
    g_scaledFastPath = on;
}

bool scaledBlitFastPath() {
    return g_scaledFastPath && processorSpreads();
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
    const Shade shade(color);
    const int64_t su = toFixed(au), sv = toFixed(av);
    const int64_t maxU = textured ? src->width - 1 : 0, maxV = textured ? src->height - 1 : 0;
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
                fillRun(row + ix0, ix1 - ix0, solid | 0xFF000000u);
            else
                blendRun(row + ix0, ix1 - ix0, solid, color.a);
            continue;
        }
        const float xc = static_cast<float>(ix0) + 0.5f;
        const int64_t u = toFixed(au * xc + bu * yc + cu);
        const int64_t v = toFixed(av * xc + bv * yc + cv);
        // Coordinates change linearly along the row: when both ends sample inside the
        // picture, every pixel between does too and needs no clamping.
        const int64_t lastU = (u + su * (ix1 - 1 - ix0)) >> 16, lastV = (v + sv * (ix1 - 1 - ix0)) >> 16;
        const bool inside = (u >> 16) >= 0 && (u >> 16) <= maxU && (v >> 16) >= 0 && (v >> 16) <= maxV &&
                            lastU >= 0 && lastU <= maxU && lastV >= 0 && lastV <= maxV;
        if (shade.plain)
            texturedSpan<true>(row + ix0, ix1 - ix0, *src, u, v, su, sv, inside, shade);
        else
            texturedSpan<false>(row + ix0, ix1 - ix0, *src, u, v, su, sv, inside, shade);
    }
}

}  // namespace eng::soft
