/*
 * Works out rectangle overlaps, colour bytes and 2D affine transforms as pure arithmetic: no state
 * is kept, and results come back as new values. Transforms compose right to left, so in a product
 * the right-hand one acts on the point first, and bounds are taken from the transformed corners.
 */
#include "platform/engine/Types.h"

#include <algorithm>

namespace eng {

Rect Rect::intersection(const Rect& o) const {
    float x0 = std::max(minX(), o.minX());
    float y0 = std::max(minY(), o.minY());
    float x1 = std::min(maxX(), o.maxX());
    float y1 = std::min(maxY(), o.maxY());
    // Rectangles that merely share an edge count as not meeting, so callers never get a negative
    // size.
    if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Color4B Color4F::toBytes() const {
    auto ch = [](float v) {
        // Clamping comes first because converting an out-of-range float to uint8_t is undefined;
        // adding 0.5 then rounds, so 0.5 gives 128.
        v = std::clamp(v, 0.0f, 1.0f);
        return static_cast<uint8_t>(v * 255.0f + 0.5f);
    };
    return {ch(r), ch(g), ch(b), ch(a)};
}

Affine Affine::rotation(float degrees) {
    // Clockwise on screen with y up: x' = x cos + y sin, y' = -x sin + y cos.
    float rad = degrees * kPi / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    // Right angles exactly, so turned pictures stay on whole pixels.
    float quarter = degrees / 90.0f;
    if (quarter == std::floor(quarter)) {
        // The double fmod brings negative turns into 0..3: -90 degrees gives quarter -1, then 3,
        // hence c = 0 and s = -1.
        int q = static_cast<int>(std::fmod(std::fmod(quarter, 4.0f) + 4.0f, 4.0f));
        const float cs[4] = {1, 0, -1, 0}, sn[4] = {0, 1, 0, -1};
        c = cs[q];
        s = sn[q];
    }
    Affine t;
    t.a = c;
    t.b = -s;
    t.c = s;
    t.d = c;
    return t;
}

Affine Affine::operator*(const Affine& m) const {
    Affine r;
    r.a = a * m.a + c * m.b;
    r.b = b * m.a + d * m.b;
    r.c = a * m.c + c * m.d;
    r.d = b * m.c + d * m.d;
    r.tx = a * m.tx + c * m.ty + tx;
    r.ty = b * m.tx + d * m.ty + ty;
    return r;
}

Affine Affine::inverse() const {
    float det = a * d - b * c;
    // A flattened transform has no inverse; the result sends every point to the origin.
    if (det == 0.0f) return Affine::scaling(0.0f, 0.0f);
    float id = 1.0f / det;
    Affine r;
    r.a = d * id;
    r.b = -b * id;
    r.c = -c * id;
    r.d = a * id;
    r.tx = (c * ty - d * tx) * id;
    r.ty = (b * tx - a * ty) * id;
    return r;
}

Rect Affine::boundsOf(const Size& size) const {
    const Vec2 p[4] = {apply({0, 0}), apply({size.width, 0}), apply({size.width, size.height}),
                       apply({0, size.height})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace eng
