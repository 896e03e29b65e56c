/*
 * Draws pictures in software on a canvas of float RGBA pixels and saves them as PNG or JPEG. A
 * shape is a function giving the signed distance to its edge, a paint is a function giving the
 * colour at a point, and Fill combines the two pixel by pixel. Both work in units, and a canvas
 * holds a fixed number of pixels per unit, so the same calls draw finer art at a larger scale.
 * Colours are kept unmultiplied by alpha, and shapes, copied canvases and text are laid down
 * through Blend. Text is first turned into masks under one mutex, which also guards the shared
 * font cache; InitText must run before it and ShutdownText after the last use.
 */
#include "tools/assetgen/Canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <sstream>

namespace gen {

// A straight line between the two, alpha included. t is not limited here: the gradients clamp it
// before they call.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace pal {
const Color kDeepGreen = Color::Rgb(8, 52, 26);
const Color kGreen = Color::Rgb(18, 110, 48);
const Color kLeaf = Color::Rgb(40, 170, 60);
const Color kLightGreen = Color::Rgb(120, 220, 110);
const Color kGold = Color::Rgb(250, 200, 50);
const Color kDarkGold = Color::Rgb(170, 110, 20);
const Color kPaleGold = Color::Rgb(255, 240, 170);
const Color kCream = Color::Rgb(250, 244, 220);
const Color kBlack = Color::Rgb(0, 0, 0);
const Color kWhite = Color::Rgb(255, 255, 255);
const Color kRed = Color::Rgb(220, 30, 30);
const Color kDarkRed = Color::Rgb(120, 10, 10);
const Color kBrown = Color::Rgb(110, 62, 28);
const Color kOrange = Color::Rgb(240, 120, 20);
const Color kSilver = Color::Rgb(200, 205, 215);
const Color kGrey = Color::Rgb(120, 120, 120);
}  // namespace pal

static float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

Paint Solid(Color c) {
    return [c](float, float) { return c; };
}
// Between y0 and y1 the colour moves evenly, and beyond them the end colours hold: from 10 to 20,
// y = 15 gives half of each and y = 30 gives c1.
Paint VGradient(float y0, Color c0, float y1, Color c1) {
    return [=](float, float y) { return Mix(c0, c1, Clamp01((y - y0) / (y1 - y0))); };
}
// Both halves give cm at ym, so there is no seam there.
Paint VGradient3(float y0, Color c0, float ym, Color cm, float y1, Color c1) {
    return [=](float, float y) {
        return y < ym ? Mix(c0, cm, Clamp01((y - y0) / (ym - y0)))
                      : Mix(cm, c1, Clamp01((y - ym) / (y1 - ym)));
    };
}
Paint HGradient(float x0, Color c0, float x1, Color c1) {
    return [=](float x, float) { return Mix(c0, c1, Clamp01((x - x0) / (x1 - x0))); };
}
// c outer is reached at distance r and holds beyond it.
Paint Radial(float cx, float cy, float r, Color inner, Color outer) {
    return [=](float x, float y) { return Mix(inner, outer, Clamp01(std::hypot(x - cx, y - cy) / r)); };
}

// Measures to an inner box shrunk by radius on each side, then takes radius off, which rounds the
// corners. For 40 x 20 at (0, 0) with radius 5, the point (45, 10) has qx = 25 - 15 = 10 and qy =
// -5, giving 10 - 5 = 5 outside; the centre gives -10. Keep radius at most half the shorter side,
// or the inner box turns negative.
Sdf RoundRect(float x, float y, float w, float h, float radius) {
    const float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - radius, hy = h / 2 - radius;
    return [=](float px, float py) {
        const float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
        const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
        return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.f) - radius;
    };
}
// Shows the rule that Fill and the combining functions rely on: negative inside, zero on the edge,
// positive outside, measured in units.
Sdf Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
// An approximation: k is 1 on the edge, and the rest is scaled by the shorter radius. With radii
// 20 and 10, a point 30 along the long axis gives 0.5 * 10 = 5 although it lies 10 outside, so the
// edge is softer there and Inflate moves it further.
Sdf Ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        const float nx = (x - cx) / rx, ny = (y - cy) / ry;
        const float k = std::hypot(nx, ny);
        return (k - 1) * std::min(rx, ry);
    };
}
// r is the middle of the band: r = 10 with thickness 4 covers 8 to 12.
Sdf Ring(float cx, float cy, float r, float thickness) {
    return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - thickness / 2; };
}
Sdf Capsule(float x0, float y0, float x1, float y1, float radius) {
    return [=](float x, float y) {
        const float dx = x1 - x0, dy = y1 - y0;
        const float len2 = dx * dx + dy * dy;
        // t is the nearest place on the segment, 0 at one end and 1 at the other. Clamping it
        // makes the ends round, and equal end points leave a plain circle.
        float t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
        t = Clamp01(t);
        return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - radius;
    };
}
// xy holds x and y in turn, and the last corner joins the first by itself. The size of the result
// is the distance to the nearest side; the sign comes from counting crossings, so either winding
// works. An empty list gives 1e9, which is outside everywhere.
Sdf Polygon(std::vector<float> xy) {
    return [xy](float x, float y) {
        const size_t n = xy.size() / 2;
        float best = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
            const float dx = xj - xi, dy = yj - yi;
            const float len2 = dx * dx + dy * dy;
            float t = len2 > 0 ? ((x - xi) * dx + (y - yi) * dy) / len2 : 0;
            t = Clamp01(t);
            best = std::min(best, std::hypot(x - (xi + t * dx), y - (yi + t * dy)));
            // Counts the sides crossed by a ray going right from the point; an odd count means
            // inside. A level side fails the first test, so the division by yj - yi never meets
            // zero.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
        return inside ? -best : best;
    };
}
// Outer and inner corners take turns, 2 * points in all: 5 points put a corner every 36 degrees.
// Taking off a quarter turn sets the first outer corner straight up, since y grows downwards.
// rotation is in radians.
Sdf Star(float cx, float cy, float rOuter, float rInner, int points, float rotation) {
    std::vector<float> xy;
    for (int i = 0; i < points * 2; ++i) {
        const float a = rotation + static_cast<float>(M_PI) * i / points - static_cast<float>(M_PI) / 2;
        const float r = (i % 2 == 0) ? rOuter : rInner;
        xy.push_back(cx + r * std::cos(a));
        xy.push_back(cy + r * std::sin(a));
    }
    return Polygon(xy);
}
// The sign is right everywhere, but inside an overlap the depth can come out smaller than the true
// one.
Sdf Union(Sdf a, Sdf b) {
    return [a, b](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
// Negating b swaps its inside and outside, so what stays is in a and not in b. The order of the
// arguments matters.
Sdf Subtract(Sdf a, Sdf b) {
    return [a, b](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
// Moves the edge outwards by that many units; a negative value shrinks the shape.
Sdf Inflate(Sdf a, float by) {
    return [a, by](float x, float y) { return a(x, y) - by; };
}
// The lobes' radius, 0.52 s, is a little more than their centres' distance from the middle, 0.5 s,
// so they overlap there and leave no gap. They reach 1.02 s to each side, which a box passed to
// Fill must allow for.
Sdf Heart(float cx, float cy, float s) {
    // Two lobes and a point, s is the half width.
    Sdf lobes = Union(Circle(cx - s * 0.5f, cy - s * 0.25f, s * 0.52f),
                      Circle(cx + s * 0.5f, cy - s * 0.25f, s * 0.52f));
    Sdf point = Polygon({cx - s * 0.98f, cy - s * 0.1f, cx + s * 0.98f, cy - s * 0.1f, cx, cy + s * 0.95f});
    return Union(lobes, point);
}
// Each leaf is a heart of half width s / 2 whose tip ends at cy - 0.025 s, almost on (cx, cy).
// Turning about that point therefore makes the three tips meet.
Sdf Shamrock(float cx, float cy, float s) {
    Sdf leaf = Heart(cx, cy - s * 0.5f, s * 0.5f);
    // Rotate the heart leaf for the side leaves by sampling rotated coordinates.
    auto rotated = [cx, cy, s](float angle) {
        Sdf h = Heart(cx, cy - s * 0.5f, s * 0.5f);
        const float ca = std::cos(angle), sa = std::sin(angle);
        return Sdf([h, ca, sa, cx, cy](float x, float y) {
            const float dx = x - cx, dy = y - cy;
            // The point is turned back by the angle and the upright heart is asked there, which
            // shows the heart turned forward. 2.094 radians is 120 degrees, so the positive angle
            // gives the lower right leaf and the negative one the lower left.
            return h(cx + dx * ca + dy * sa, cy - dx * sa + dy * ca);
        });
    };
    Sdf leaves = Union(leaf, Union(rotated(2.094f), rotated(-2.094f)));
    Sdf stem = Capsule(cx, cy, cx + s * 0.25f, cy + s * 0.95f, s * 0.08f);
    return Union(leaves, stem);
}

namespace {
// Each thread has its own scale, starting at 1, so a thread that makes canvases must set it for
// itself.
thread_local int g_artScale = 1;
}  // namespace

// Affects canvases made afterwards in this thread; those that exist keep the scale they were made
// with. Values below 1 count as 1.
void SetArtScale(int scale) {
    g_artScale = std::max(1, scale);
}
int ArtScale() {
    return g_artScale;
}

// w and h are units: 100 x 50 at scale 2 holds 200 x 100 pixels. px_ is sized from w_ and h_, so
// the class must declare those two before it.
Canvas::Canvas(int w, int h, Color fill)
    : w_(w * g_artScale), h_(h * g_artScale), s_(g_artScale), px_(static_cast<size_t>(w_) * h_, fill) {}

// Here the size is in pixels and the thread's art scale plays no part; scale only records how many
// of those pixels make a unit.
Canvas Canvas::WithPixels(int pw, int ph, int scale, Color fill) {
    Canvas c;
    c.w_ = pw;
    c.h_ = ph;
    c.s_ = std::max(1, scale);
    c.px_.assign(static_cast<size_t>(pw) * ph, fill);
    return c;
}

// Outside the canvas reads as transparent, which OverScaled needs when it samples just beyond the
// border.
Color Canvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {0, 0, 0, 0};
    return px_[static_cast<size_t>(y) * w_ + x];
}
void Canvas::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    px_[static_cast<size_t>(y) * w_ + x] = c;
}
// Takes units and reads the top-left pixel of the unit's block: at scale 3, (2, 1) reads pixel (6,
// 3). set() fills the whole block, so at() gives back what it wrote.
Color Canvas::at(int x, int y) const {
    return pixel(x * s_, y * s_);
}
void Canvas::set(int x, int y, Color c) {
    for (int dy = 0; dy < s_; ++dy)
        for (int dx = 0; dx < s_; ++dx) setPixel(x * s_ + dx, y * s_ + dy, c);
}

// Source over destination with unmultiplied colours, each weighted by its share of the resulting
// alpha. Half-opaque red over opaque black gives sa = 0.5, da = 0.5 and red 0.5 at alpha 1. Over a
// transparent pixel da is 0, so the source colour is taken whole and no dark rim appears.
static void Blend(Color& dst, const Color& src, float cover) {
    const float sa = src.a * cover;
    if (sa <= 0) return;
    const float da = dst.a * (1 - sa);
    const float oa = sa + da;
    if (oa <= 0) {
        dst = {0, 0, 0, 0};
        return;
    }
    dst.r = (src.r * sa + dst.r * da) / oa;
    dst.g = (src.g * sa + dst.g * da) / oa;
    dst.b = (src.b * sa + dst.b * da) / oa;
    dst.a = oa;
}

// The box is in units and limits which pixels are visited, so it must enclose the shape or the
// shape is cut off.
void Canvas::Fill(const Sdf& shape, const Paint& paint, Box b, float opacity) {
    // Pixel centres in units; the edge is a pixel wide whatever the scale.
    const float s = static_cast<float>(s_);
    // One pixel more on each side leaves room for the soft edge.
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0 * s)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(b.y0 * s)) - 1);
    const int x1 = std::min(w_, static_cast<int>(std::ceil(b.x1 * s)) + 1);
    const int y1 = std::min(h_, static_cast<int>(std::ceil(b.y1 * s)) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float fx = (x + 0.5f) / s, fy = (y + 0.5f) / s;
            // The distance is turned into pixels, and coverage falls from 1 half a pixel inside to
            // 0 half a pixel outside. At scale 2, a centre 0.1 units outside is 0.2 pixels away
            // and gets 0.3.
            const float cover = Clamp01(0.5f - shape(fx, fy) * s);
            if (cover <= 0) continue;
            Blend(px_[static_cast<size_t>(y) * w_ + x], paint(fx, fy), cover * opacity);
        }
}

// The tiny radius leaves the corners square to the eye. Sides on whole units come out sharp, since
// the nearest pixel centres lie half a pixel inside; at scale 1, a left side at 10.25 gives column
// 10 a coverage of 0.75.
void Canvas::FillRect(float x, float y, float w, float h, const Paint& paint) {
    Fill(RoundRect(x, y, w, h, 0.01f), paint, {x, y, x + w, y + h});
}

void Canvas::Clear(Color c) {
    std::fill(px_.begin(), px_.end(), c);
}

// The offset is in this canvas's units and is rounded to whole pixels: 2.5 at scale 3 becomes 8.
// Pixels are copied one to one, so the source needs the same scale to keep its size in units.
void Canvas::Over(const Canvas& src, float dx, float dy, float opacity) {
    const int ox = static_cast<int>(std::lround(dx * s_)), oy = static_cast<int>(std::lround(dy * s_));
    for (int y = 0; y < src.h_; ++y)
        for (int x = 0; x < src.w_; ++x) {
            const int tx = x + ox, ty = y + oy;
            if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
            Blend(px_[static_cast<size_t>(ty) * w_ + tx], src.px_[static_cast<size_t>(y) * src.w_ + x],
                  opacity);
        }
}

// (cx, cy) is where the middle of the source lands, in units. scale must be above zero, since it
// divides below, and a positive rotation turns clockwise on screen.
void Canvas::OverScaled(const Canvas& src, float cx, float cy, float scale, float opacity,
                        float rotationDeg) {
    cx *= static_cast<float>(s_);
    cy *= static_cast<float>(s_);
    // Makes up for different pixel scales: a source at scale 1 on a canvas at scale 2 is doubled
    // in pixels and so keeps its size in units.
    scale *= static_cast<float>(s_) / static_cast<float>(src.s_);
    const float rad = rotationDeg * static_cast<float>(M_PI) / 180.f;
    const float ca = std::cos(rad), sa = std::sin(rad);
    const float scx = src.w_ / 2.f, scy = src.h_ / 2.f;
    // Half the diagonal encloses the picture at any angle, and 2 pixels more cover the soft rim.
    const float reach = std::hypot(scx, scy) * scale + 2;
    const int x0 = std::max(0, static_cast<int>(cx - reach)),
              x1 = std::min(w_, static_cast<int>(cx + reach) + 1);
    const int y0 = std::max(0, static_cast<int>(cy - reach)),
              y1 = std::min(h_, static_cast<int>(cy + reach) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Inverse map into the source, then bilinear sample.
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            // Going from target back to source leaves no holes. The half pixels turn centres into
            // indexes: a source 4 wide placed at pixel 10 with scale 1 gives x = 8 the value -1.5
            // + 2 - 0.5 = 0, its first column.
            const float sx = (dx * ca + dy * sa) / scale + scx - 0.5f;
            const float sy = (-dx * sa + dy * ca) / scale + scy - 0.5f;
            const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
            // An index of -1 is let through because its right or lower neighbour is still in the
            // picture; mixing it with the transparent outside smooths the rim.
            if (ix < -1 || iy < -1 || ix >= src.w_ || iy >= src.h_) continue;
            const float fx = sx - ix, fy = sy - iy;
            Color acc{0, 0, 0, 0};
            float wsum = 0;
            for (int k = 0; k < 4; ++k) {
                const int px = ix + (k & 1), py = iy + (k >> 1);
                const float wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
                const Color c = src.pixel(px, py);
                // Colours are weighted by alpha as well, so the colour held by transparent pixels
                // does not bleed in. The sum is divided by the alpha again further down.
                acc.r += c.r * c.a * wgt;
                acc.g += c.g * c.a * wgt;
                acc.b += c.b * c.a * wgt;
                acc.a += c.a * wgt;
                wsum += wgt;
            }
            if (acc.a <= 1e-5f || wsum <= 0) continue;
            Color c{acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a};
            Blend(px_[static_cast<size_t>(y) * w_ + x], c, opacity);
        }
}

// White at full alpha changes nothing; an alpha below 1 also fades the canvas.
void Canvas::Multiply(Color c) {
    for (Color& p : px_) {
        p.r *= c.r;
        p.g *= c.g;
        p.b *= c.b;
        p.a *= c.a;
    }
}

// A box blur, across and then down in each pass, repeated to come closer to a smooth bell shape.
// The running sums make the cost independent of the radius. The result keeps this canvas's size,
// so leave an empty margin for the blur to spread into.
Canvas Canvas::AlphaBlurred(int radius, int passes) const {
    radius *= s_;
    std::vector<float> a(px_.size()), tmp(px_.size());
    for (size_t i = 0; i < px_.size(); ++i) a[i] = px_[i].a;
    for (int p = 0; p < passes; ++p) {
        for (int y = 0; y < h_; ++y) {
            float sum = 0;
            // Pixels outside count as 0 while the divisor stays the full window, so alpha fades
            // towards the borders.
            for (int x = -radius; x <= radius; ++x) sum += (x >= 0 && x < w_) ? a[y * w_ + x] : 0;
            for (int x = 0; x < w_; ++x) {
                tmp[y * w_ + x] = sum / (2 * radius + 1);
                // Slides the window on for the next x: with radius 2, x = 5 sums columns 3 to 7,
                // then 3 leaves and 8 enters.
                const int out = x - radius, in = x + radius + 1;
                if (out >= 0) sum -= a[y * w_ + out];
                if (in < w_) sum += a[y * w_ + in];
            }
        }
        for (int x = 0; x < w_; ++x) {
            float sum = 0;
            for (int y = -radius; y <= radius; ++y) sum += (y >= 0 && y < h_) ? tmp[y * w_ + x] : 0;
            for (int y = 0; y < h_; ++y) {
                a[y * w_ + x] = sum / (2 * radius + 1);
                const int out = y - radius, in = y + radius + 1;
                if (out >= 0) sum -= tmp[out * w_ + x];
                if (in < h_) sum += tmp[in * w_ + x];
            }
        }
    }
    Canvas out = WithPixels(w_, h_, s_);
    for (size_t i = 0; i < px_.size(); ++i) out.px_[i] = {1, 1, 1, a[i]};
    return out;
}

Canvas Canvas::Glow(Color c, int radius, float strength) const {
    Canvas g = AlphaBlurred(radius);
    // A strength above 1 makes the halo fuller, and clamping comes before the colour's own alpha:
    // 0.3 at strength 2 with colour alpha 0.5 gives 0.3.
    for (Color& p : g.px_) p = {c.r, c.g, c.b, Clamp01(p.a * strength) * c.a};
    return g;
}

void Canvas::Desaturate(float amount, float darken) {
    for (Color& p : px_) {
        // The usual brightness weights add up to 1, so greys keep their level. Pure red with
        // amount 1 and darken 0.5 becomes 0.15 in each channel.
        const float l = 0.3f * p.r + 0.59f * p.g + 0.11f * p.b;
        p.r = (p.r + (l - p.r) * amount) * darken;
        p.g = (p.g + (l - p.g) * amount) * darken;
        p.b = (p.b + (l - p.b) * amount) * darken;
    }
}

void Canvas::Shine(float t, float width, float strength) {
    // A band along x + y = const moving from the top-left to the bottom-right.
    width *= static_cast<float>(s_);
    const float span = static_cast<float>(w_ + h_);
    // At t = 0 and t = 1 the band lies wholly outside, so a series of frames begins and ends
    // without shine. With w_ + h_ = 200 and width 20, t = 0.5 puts it at -20 + 120 = 100.
    const float centre = -width + t * (span + 2 * width);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            Color& p = px_[static_cast<size_t>(y) * w_ + x];
            if (p.a <= 0) continue;
            const float d = std::fabs((x + y) - centre) / width;
            if (d >= 1) continue;
            // Strongest in the middle of the band and 0 at its sides. The colour moves towards
            // white while alpha stays, so the outline of the art is kept.
            const float k = (1 - d * d) * strength;
            p.r += (1 - p.r) * k;
            p.g += (1 - p.g) * k;
            p.b += (1 - p.b) * k;
        }
}

// The caller owns the surface and must free it; null means it could not be made.
static SDL_Surface* ToSurface(const std::vector<Color>& px, int w, int h, bool alpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, alpha ? 32 : 24,
                                                    alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    if (!s) return nullptr;
    auto q = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); };
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, since SDL may pad them beyond the width.
        Uint8* row = static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < w; ++x) {
            const Color& c = px[static_cast<size_t>(y) * w + x];
            if (alpha) {
                // Fully transparent pixels carry no colour, which keeps files small.
                const bool clear = q(c.a) == 0;
                row[4 * x + 0] = clear ? 0 : q(c.r);
                row[4 * x + 1] = clear ? 0 : q(c.g);
                row[4 * x + 2] = clear ? 0 : q(c.b);
                row[4 * x + 3] = q(c.a);
            } else {
                // Flatten over black.
                row[3 * x + 0] = q(c.r * c.a);
                row[3 * x + 1] = q(c.g * c.a);
                row[3 * x + 2] = q(c.b * c.a);
            }
        }
    }
    return s;
}

// w and h are pixels. The picture keeps its proportions and is centred, with the rest left as
// WithPixels made it: 200 x 100 into 50 x 50 has scale 0.25 and starts at row 12.5.
Canvas Canvas::FittedInto(int w, int h) const {
    Canvas out = WithPixels(w, h);
    if (w_ <= 0 || h_ <= 0) return out;
    const float scale = std::min(static_cast<float>(w) / w_, static_cast<float>(h) / h_);
    const float left = (w - w_ * scale) / 2.f, top = (h - h_ * scale) / 2.f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The source pixels whose centres fall inside this pixel.
            const int sx0 = static_cast<int>(std::ceil((x - left) / scale - 0.5f));
            // The end is exclusive and equals the next pixel's start, so a source column is
            // counted once. At scale 0.25 with left 0, x = 1 takes columns 4 to 7.
            const int sx1 = static_cast<int>(std::ceil((x + 1 - left) / scale - 0.5f));
            const int sy0 = static_cast<int>(std::ceil((y - top) / scale - 0.5f));
            const int sy1 = static_cast<int>(std::ceil((y + 1 - top) / scale - 0.5f));
            Color acc{0, 0, 0, 0};
            int n = 0;
            for (int sy = std::max(0, sy0); sy < std::min(h_, sy1); ++sy)
                for (int sx = std::max(0, sx0); sx < std::min(w_, sx1); ++sx) {
                    const Color c = pixel(sx, sy);
                    acc.r += c.r * c.a;
                    acc.g += c.g * c.a;
                    acc.b += c.b * c.a;
                    acc.a += c.a;
                    ++n;
                }
            if (n == 0 || acc.a <= 0) continue;
            // Colour is divided by the summed alpha and alpha by the pixel count, so clear pixels
            // thin the result without darkening it.
            out.setPixel(x, y, {acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a / n});
        }
    return out;
}

// The alpha channel is left out when no pixel needs it: 0.999 and above would be stored as 255
// anyway.
bool Canvas::SavePng(const std::string& path) const {
    bool opaque = true;
    for (const Color& c : px_)
        if (c.a < 0.999f) {
            opaque = false;
            break;
        }
    SDL_Surface* s = ToSurface(px_, w_, h_, !opaque);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// JPEG has no alpha, so transparent parts come out black.
bool Canvas::SaveJpg(const std::string& path, int quality) const {
    SDL_Surface* s = ToSurface(px_, w_, h_, false);
    if (!s) return false;
    const bool ok = IMG_SaveJPG(s, path.c_str(), quality) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// ---- Text ---------------------------------------------------------------

namespace {
// Guards the font cache and the fonts themselves, whose outline setting DrawText changes for a
// moment.
std::mutex g_ttfMutex;
std::string g_fontDir;
std::map<std::pair<int, int>, TTF_Font*> g_fonts;

// The caller must hold g_ttfMutex. Fonts stay open in the cache until ShutdownText, so callers
// must not close them. A failed open is stored as null too and not tried again for that face and
// size.
TTF_Font* GetFont(FontFace face, int size) {
    auto key = std::make_pair(static_cast<int>(face), size);
    auto it = g_fonts.find(key);
    if (it != g_fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(FontFile(face).c_str(), size);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    g_fonts[key] = f;
    return f;
}

// An empty text still gives one empty line, and a newline at the very end adds none: "a\n" is one
// line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    std::string line;
    while (std::getline(ss, line)) lines.push_back(line);
    if (lines.empty()) lines.emplace_back();
    return lines;
}

// Renders one line into a white alpha mask canvas.
Canvas LineMask(TTF_Font* font, const std::string& line) {
    // An empty line still gets a mask, so masks stay matched to lines and a blank line keeps its
    // place.
    if (line.empty()) return Canvas::WithPixels(1, TTF_FontHeight(font));
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), white);
    if (!s) return Canvas::WithPixels(1, TTF_FontHeight(font));
    // The fixed format puts alpha in the fourth byte of each pixel, which is the part read below;
    // the colour comes later from the paint.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    Canvas c = Canvas::WithPixels(conv->w, conv->h);
    for (int y = 0; y < conv->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(conv->pixels) + static_cast<size_t>(y) * conv->pitch;
        for (int x = 0; x < conv->w; ++x) c.setPixel(x, y, {1, 1, 1, row[4 * x + 3] / 255.f});
    }
    SDL_FreeSurface(conv);
    return c;
}
}  // namespace

std::string FontFile(FontFace face) {
    switch (face) {
    case FontFace::Bold:
        return g_fontDir + "/DejaVuSans-Bold.ttf";
    case FontFace::Condensed:
        return g_fontDir + "/DejaVuSansCondensed-Bold.ttf";
    case FontFace::Serif:
        return g_fontDir + "/DejaVuSerif-Bold.ttf";
    case FontFace::Regular:
        return g_fontDir + "/DejaVuSans.ttf";
    }
    return {};
}

// For other code that uses the fonts. The mutex is not recursive, so it must not be held while
// calling FitTextSize or DrawText, which lock it themselves.
std::mutex& TextMutex() {
    return g_ttfMutex;
}

// Takes no lock, so call it before any thread draws text. Fonts already in the cache are not
// reopened when the folder changes.
bool InitText(const std::string& fontDir) {
    g_fontDir = fontDir;
    return TTF_Init() == 0;
}

// Fonts are closed while the library is still running, and the cache is emptied so that no closed
// font can be handed out. No lock is taken, so other threads must be done with text.
void ShutdownText() {
    for (auto& kv : g_fonts)
        if (kv.second) TTF_CloseFont(kv.second);
    g_fonts.clear();
    TTF_Quit();
}

// Tries sizes downwards, in steps of 2 above 30 and of 1 from there (34, 32, 30, 29), and returns
// the first that fits. 7 is returned even when it does not fit, and 8 when the font cannot be
// opened. Outline and shadow are not measured, so allow for them in w and h.
int FitTextSize(const std::string& text, FontFace face, int maxSize, float w, float h) {
    std::lock_guard<std::mutex> lock(g_ttfMutex);
    const auto lines = SplitLines(text);
    for (int size = maxSize; size > 6; size -= (size > 30 ? 2 : 1)) {
        TTF_Font* f = GetFont(face, size);
        if (!f) return 8;
        int widest = 0;
        for (const auto& l : lines) {
            int tw = 0, th = 0;
            TTF_SizeUTF8(f, l.c_str(), &tw, &th);
            widest = std::max(widest, tw);
        }
        const int total = TTF_FontLineSkip(f) * static_cast<int>(lines.size());
        if (widest <= w && total <= h) return size;
    }
    return 7;
}

// (cx, cy) is the middle of the whole block in units, and each line is centred on cx by itself.
// Nothing is drawn when the font cannot be opened.
void DrawText(Canvas& c, const std::string& text, float cx, float cy, const TextStyle& st) {
    // The text is set at the canvas's pixel size: its units times the canvas's scale.
    const int k = c.scale();
    const float fk = static_cast<float>(k);
    const int outline = st.outlineWidth * k;
    std::vector<Canvas> masks, outlines;
    int skip = 0;
    {
        // Held just while the masks are made; the painting below uses only local masks and the
        // caller's canvas.
        std::lock_guard<std::mutex> lock(g_ttfMutex);
        TTF_Font* f = GetFont(st.face, st.size * k);
        if (!f) return;
        skip = TTF_FontLineSkip(f);
        for (const auto& l : SplitLines(text)) {
            masks.push_back(LineMask(f, l));
            if (outline > 0) {
                TTF_SetFontOutline(f, outline);
                outlines.push_back(LineMask(f, l));
                // The font is shared through the cache, so the outline must go back to 0 or later
                // masks and measurements would include it.
                TTF_SetFontOutline(f, 0);
            }
        }
    }
    const float total = static_cast<float>(skip * static_cast<int>(masks.size()));
    // Two lines with a skip of 20 around pixel row 50 have total 40, so they start at rows 30 and
    // 50.
    float top = cy * fk - total / 2;
    for (size_t i = 0; i < masks.size(); ++i, top += skip) {
        const Canvas& m = masks[i];
        const float left = cx * fk - m.pixelWidth() / 2.f;
        auto paintMask = [&](const Canvas& mask, float ox, float oy, const Paint& paint) {
            for (int y = 0; y < mask.pixelHeight(); ++y)
                for (int x = 0; x < mask.pixelWidth(); ++x) {
                    const float a = mask.pixel(x, y).a;
                    if (a <= 0) continue;
                    const int tx = static_cast<int>(std::lround(ox)) + x,
                              ty = static_cast<int>(std::lround(oy)) + y;
                    if (tx < 0 || ty < 0 || tx >= c.pixelWidth() || ty >= c.pixelHeight()) continue;
                    Color d = c.pixel(tx, ty);
                    // The paint is asked in canvas units, so a gradient runs across the canvas's
                    // coordinates and not from each letter's top.
                    Blend(d, paint((tx + 0.5f) / fk, (ty + 0.5f) / fk), a);
                    c.setPixel(tx, ty, d);
                }
        };
        if (st.shadow.a > 0) {
            // With an outline, the shadow is cast by the wider mask, so it matches the outlined
            // letters.
            const Canvas& sm = outline > 0 ? outlines[i] : m;
            const float so = outline > 0 ? static_cast<float>(outline) : 0.f;
            paintMask(sm, left - so + st.shadowDx * fk, top - so + st.shadowDy * fk, Solid(st.shadow));
        }
        // The outlined mask is larger by the outline on each side, so it is moved left and up by
        // that much to sit around the letters. It goes down before the fill, which covers its
        // inside.
        if (outline > 0) paintMask(outlines[i], left - outline, top - outline, Solid(st.outline));
        paintMask(m, left, top, st.fill);
    }
}

}  // namespace gen
