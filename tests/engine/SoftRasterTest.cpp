// The memory rasterizer's blending, exactly: texel times colour, blended by alpha, the same
// whether a pixel is drawn in a run of four or on its own, in blits and in polygons.
#include "platform/engine/SoftRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace eng;

namespace {

uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | g << 8 | b << 16 | a << 24;
}

struct Canvas {
    std::vector<uint32_t> px;
    soft::Target target;
    Canvas(int w, int h, uint32_t fill) : px(static_cast<size_t>(w * h), fill) {
        target.surface = {px.data(), w, w, h};
        target.clipX1 = w;
        target.clipY1 = h;
    }
    // Gives every pixel its own colour (and alpha), so a pixel written from the wrong place shows.
    void pattern(uint32_t alpha) {
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = rgba(static_cast<uint32_t>(i * 37 % 256), static_cast<uint32_t>(i * 91 % 256),
                         static_cast<uint32_t>(i * 13 % 256), alpha);
    }
};

// One row of texels with every kind of alpha (none, faint, half, nearly and fully opaque) and
// channels spread over the whole range, so that every rounding case of a tint comes up.
std::vector<uint32_t> texelRow() {
    const uint32_t alphas[] = {255, 255, 255, 255, 0, 0, 0, 0, 128, 255, 0, 1, 254, 255, 200, 255, 255};
    std::vector<uint32_t> row;
    for (uint32_t i = 0; i < 255; ++i)
        row.push_back(rgba(i, (i * 101) % 256, (i * 47 + 30) % 256, alphas[i % 17]));
    return row;
}

TEST(SoftRasterTest, BlendsMatchWorkedValuesInRunsAndSinglePixels) {
    struct Case {
        uint32_t texel;
        Color4B color;
        uint32_t below, expected;
    } cases[] = {
        // Half alpha weighs 129/256: 200 * 129 >> 8 = 100.
        {rgba(200, 100, 50, 128), Color4B(255, 255, 255, 255), rgba(0, 0, 0, 255), rgba(100, 50, 25, 255)},
        {rgba(200, 100, 50, 128), Color4B(255, 255, 255, 255), rgba(255, 255, 255, 255),
         rgba(227, 176, 151, 255)},
        // A transparent texel leaves the pixel below as it is, alpha included.
        {rgba(200, 100, 50, 0), Color4B(255, 255, 255, 255), rgba(10, 20, 30, 64), rgba(10, 20, 30, 64)},
        {rgba(200, 100, 50, 0), Color4B(90, 20, 255, 128), rgba(10, 20, 30, 64), rgba(10, 20, 30, 64)},
        // Fading an opaque texel to 128 is the same blend as a half-alpha texel.
        {rgba(200, 100, 50, 255), Color4B(255, 255, 255, 128), rgba(0, 0, 0, 255), rgba(100, 50, 25, 255)},
        // Tint: channel * colour / 255, rounded (100 * 128 / 255 = 50.2, 50 * 3 / 255 = 0.59).
        {rgba(200, 100, 50, 255), Color4B(255, 128, 3, 255), rgba(9, 9, 9, 255), rgba(200, 50, 1, 255)},
        // Just over one half rounds up: 1 * 128 / 255, 2 * 64 / 255 and 4 * 32 / 255 are 0.502.
        {rgba(1, 2, 4, 255), Color4B(128, 64, 32, 255), rgba(9, 9, 9, 255), rgba(1, 1, 1, 255)},
        // A fade so faint that the texel's alpha rounds to nothing.
        {rgba(200, 100, 50, 1), Color4B(255, 255, 255, 100), rgba(10, 20, 30, 64), rgba(10, 20, 30, 64)},
        // Tint and fade together: alpha 255 * 64 / 255 = 64 weighs 64/256.
        {rgba(200, 100, 52, 255), Color4B(128, 255, 255, 64), rgba(0, 0, 0, 255), rgba(25, 25, 13, 255)},
    };
    for (const Case& c : cases) {
        // Five texels wide: a run of four and one pixel on its own.
        std::vector<uint32_t> texels(5, c.texel);
        const soft::Surface src{texels.data(), 5, 5, 1};
        Canvas blit(5, 1, c.below), poly(5, 1, c.below);
        soft::blitRect(blit.target, src, 0, 0, 5, 1, 0, 0, 5, 1, c.color);
        const float xy[8] = {0, 0, 5, 0, 5, 1, 0, 1}, uv[8] = {0, 0, 5, 0, 5, 1, 0, 1};
        soft::convex(poly.target, &src, xy, uv, 4, c.color);
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(blit.px[static_cast<size_t>(x)], c.expected)
                << "blit, texel " << std::hex << c.texel << " pixel " << x;
            EXPECT_EQ(poly.px[static_cast<size_t>(x)], c.expected)
                << "polygon, texel " << std::hex << c.texel << " pixel " << x;
        }
    }
}

TEST(SoftRasterTest, RunsDrawWhatOnePixelDrawsDo) {
    const std::vector<uint32_t> texels = texelRow();
    const int n = static_cast<int>(texels.size());
    const soft::Surface src{const_cast<uint32_t*>(texels.data()), n, n, 1};
    const Color4B colors[] = {Color4B(255, 255, 255, 255), Color4B(255, 255, 255, 77),
                              Color4B(250, 128, 9, 255), Color4B(40, 200, 255, 190)};
    for (const Color4B& color : colors)
        for (int scale : {1, 2}) {  // 2: every texel covers two pixels (scaled blits)
            for (uint32_t below : {255u, 0x40u}) {
                const int w = n * scale + 3;
                Canvas blit(w, 1, 0), poly(w, 1, 0), single(w, 1, 0);
                blit.pattern(below);
                poly.px = blit.px;
                single.px = blit.px;
                const float x0 = 1, x1 = 1 + static_cast<float>(n * scale);
                soft::blitRect(blit.target, src, 0, 0, static_cast<float>(n), 1, x0, 0, x1, 1, color);
                const float xy[8] = {x0, 0, x1, 0, x1, 1, x0, 1};
                const float uv[8] = {0, 0, static_cast<float>(n), 0, static_cast<float>(n), 1, 0, 1};
                soft::convex(poly.target, &src, xy, uv, 4, color);
                for (int x = 0; x < n * scale; ++x) {
                    const float u = static_cast<float>(x / scale), px = x0 + static_cast<float>(x);
                    soft::blitRect(single.target, src, u, 0, u + 1, 1, px, 0, px + 1, 1, color);
                }
                EXPECT_EQ(blit.px, single.px) << "blit, scale " << scale << ", colour alpha " << int(color.a);
                EXPECT_EQ(poly.px, single.px)
                    << "polygon, scale " << scale << ", colour alpha " << int(color.a);
            }
        }
}

// A picture of every kind of texel: runs of clear, opaque and partly clear texels of every length
// from 1 to 9, so that any four pixels of a scaled row can be all clear, all opaque or mixed.
std::vector<uint32_t> mixedPicture(int w, int h) {
    std::vector<uint32_t> px(static_cast<size_t>(w * h));
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int y = 0; y < h; ++y) {
        int x = 0;
        while (x < w) {
            const int run = 1 + static_cast<int>(next() % 9);
            const uint32_t kind = next() % 3;
            for (int k = 0; k < run && x < w; ++k, ++x) {
                const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + next() % 254;
                px[static_cast<size_t>(y * w + x)] = rgba(next() % 256, next() % 256, next() % 256, a);
            }
        }
    }
    return px;
}

// The faster way of drawing scaled pictures gives the plain way's pixels, exactly: pictures drawn
// larger (the 2x frame's reel symbols are drawn 1.6 to 2 times their size), smaller and mirrored,
// at whole and fractional places, tinted and faded, clipped, over a picture with its own alpha.
TEST(SoftRasterTest, ScaledBlitsDrawThePlainWaysPixels) {
    if (!soft::scaledBlitFastPath()) GTEST_SKIP() << "this processor draws scaled blits the plain way only";
    // A sheet of 41 x 29 texels whose frame (3, 2)-(38, 27) is drawn, as a sprite frame is.
    const int sw = 41, sh = 29;
    std::vector<uint32_t> sheet = mixedPicture(sw, sh);
    const soft::Surface src{sheet.data(), sw, sw, sh};
    struct Scale {
        float x, y;  // pixels a texel (negative: mirrored)
    };
    const Scale scales[] = {
        {1.6f, 1.6f}, {2.0f, 2.0f},  {2.044f, 2.044f}, {1.917f, 1.917f}, {1.25f, 1.25f}, {3.0f, 3.0f},
        {4.0f, 1.0f}, {1.0f, 4.0f},  {9.5f, 9.5f},     {0.8f, 0.8f},     {0.5f, 2.0f},   {2.0f, 0.5f},
        {1.3f, 0.7f}, {-1.6f, 1.6f}, {1.6f, -1.6f},    {-2.0f, -2.0f},   {1.02f, 1.02f}, {0.99f, 1.5f}};
    const float offsets[] = {0.0f, 0.25f, 0.5f, 0.731f};
    const Color4B colors[] = {Color4B(255, 255, 255, 255), Color4B(255, 255, 255, 130),
                              Color4B(250, 128, 9, 255), Color4B(40, 200, 255, 190)};
    const int W = 180, H = 150;
    Canvas below(W, H, 0);
    below.pattern(0xC0);
    int cases = 0;
    for (const Scale& sc : scales)
        for (float off : offsets)
            for (const Color4B& color : colors)
                for (bool clipped : {false, true}) {
                    const float u0 = 3, v0 = 2, u1 = 38, v1 = 27;
                    const float x0 = 2.0f + off * 3.0f, y0 = 1.0f + off;
                    float x1 = x0 + (u1 - u0) * std::abs(sc.x), y1 = y0 + (v1 - v0) * std::abs(sc.y);
                    // A negative scale mirrors: the picture's far edge is drawn first.
                    const float bu0 = sc.x < 0 ? u1 : u0, bu1 = sc.x < 0 ? u0 : u1;
                    const float bv0 = sc.y < 0 ? v1 : v0, bv1 = sc.y < 0 ? v0 : v1;
                    Canvas fast(W, H, 0), plain(W, H, 0);
                    fast.px = below.px;
                    plain.px = below.px;
                    for (Canvas* c : {&fast, &plain}) {
                        if (clipped) {
                            c->target.clipX0 = 7;
                            c->target.clipY0 = 5;
                            c->target.clipX1 = 97;
                            c->target.clipY1 = 71;
                        }
                        soft::setScaledBlitFastPath(c == &fast);
                        soft::blitRect(c->target, src, bu0, bv0, bu1, bv1, x0, y0, x1, y1, color);
                    }
                    soft::setScaledBlitFastPath(true);
                    size_t wrong = 0, first = 0;
                    for (size_t i = 0; i < fast.px.size(); ++i)
                        if (fast.px[i] != plain.px[i] && wrong++ == 0) first = i;
                    EXPECT_EQ(wrong, 0u)
                        << "scale " << sc.x << " x " << sc.y << ", offset " << off << ", colour "
                        << int(color.r) << "," << int(color.g) << "," << int(color.b) << "," << int(color.a)
                        << (clipped ? ", clipped" : "") << ": first at " << first % W << "," << first / W;
                    ++cases;
                }
    EXPECT_EQ(cases, 18 * 4 * 4 * 2);
}

// A picture drawn larger next to the right edge of its sheet: the four texels read side by side
// never go past the end of a row.
TEST(SoftRasterTest, ScaledBlitsAtTheSheetsEdgeDrawThePlainWaysPixels) {
    if (!soft::scaledBlitFastPath()) GTEST_SKIP() << "this processor draws scaled blits the plain way only";
    for (int sw : {1, 2, 3, 4, 5, 7, 8, 13}) {
        std::vector<uint32_t> sheet = mixedPicture(sw, 3);
        const soft::Surface src{sheet.data(), sw, sw, 3};
        Canvas fast(64, 12, rgba(9, 9, 9, 255)), plain(64, 12, rgba(9, 9, 9, 255));
        for (Canvas* c : {&fast, &plain}) {
            soft::setScaledBlitFastPath(c == &fast);
            soft::blitRect(c->target, src, 0, 0, static_cast<float>(sw), 3, 0.3f, 0, 0.3f + 61.0f, 12,
                           Color4B(255, 255, 255, 255));
        }
        soft::setScaledBlitFastPath(true);
        EXPECT_EQ(fast.px, plain.px) << "a sheet " << sw << " texels wide";
    }
}

TEST(SoftRasterTest, TranslucentFillsAndPolygonsBlendEveryPixelAlike) {
    const Color4B color(30, 140, 250, 100);
    // 100 weighs 100/256: 30 * 100 + 200 * 156 = 34200 >> 8 = 133, and so on.
    const uint32_t expected = rgba(133, 176, 219, 255);
    Canvas rect(11, 3, rgba(200, 200, 200, 255)), poly(11, 3, rgba(200, 200, 200, 255));
    soft::fillRect(rect.target, 1, 0, 10, 3, color);
    const float xy[8] = {1, 0, 10, 0, 10, 3, 1, 3};
    soft::convex(poly.target, nullptr, xy, xy, 4, color);
    for (const Canvas* c : {&rect, &poly})
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 11; ++x)
                EXPECT_EQ(c->px[static_cast<size_t>(y * 11 + x)],
                          x == 0 || x == 10 ? rgba(200, 200, 200, 255) : expected)
                    << (c == &rect ? "rect" : "polygon") << " at " << x << "," << y;
}

}  // namespace
