/*
 * Plays the change between two scenes as a scene of its own. TransitionScene holds the outgoing
 * and the incoming scene, enters the incoming one at the start, adds up time in update, and tells
 * the director when the duration is over; its onExit then settles both scenes. Each visit draws
 * the two scenes into off-screen pictures, and drawKind looks up the kind in kKinds and passes the
 * pictures and the time to that row's drawing function. Those functions keep nothing between
 * frames: what they draw follows from the Frame they are given.
 */
#include "platform/engine/Transition.h"

#include "platform/engine/Director.h"
#include "platform/engine/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Absorbs float rounding where time is compared with the duration or turned into a tile count.
constexpr float kEps = 1e-5f;

// Eases in and out: 0, 0.5 and 1 map to themselves, 0.25 becomes 0.15625, and the slope is zero at
// both ends. Expects t within 0..1.
float smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// For the perspective turn only; positive z points towards the viewer.
struct Vec3 {
    float x, y, z;
};

// Draws scenes' pictures (render targets the size of the window) in pieces.
class Painter {
public:
    Painter(Renderer& r, float w, float h) : m_r(r), m_w(w), m_h(h) {}

    // The part `src` (engine points of the scene) of a scene picture, its corners mapped by `m`.
    void region(RenderTarget* t, const Rect& src, const Affine& m, uint8_t alpha = 255,
                Color3B tint = Color3B::white()) {
        // Empty pieces are normal here, such as a wipe at its first moment or a picture faded to
        // nothing.
        if (!t || alpha == 0 || src.size.width <= 0 || src.size.height <= 0) return;
        m_r.drawTargetRegion(t, src, m, Color4B(tint, alpha));
    }
    void full(RenderTarget* t, const Affine& m = Affine::identity(), uint8_t alpha = 255) {
        region(t, Rect(0, 0, m_w, m_h), m, alpha);
    }
    // A polygon fan of scene points (first point is the hub), drawn where they stand.
    void fan(RenderTarget* t, const std::vector<Vec2>& pts) {
        if (!t || pts.size() < 3) return;
        std::vector<Vertex> v;
        std::vector<int> idx;
        // Position and texture point come from the same scene point, so the picture stays in place
        // and the polygon only cuts its outline.
        for (const Vec2& p : pts) v.push_back(Vertex{p, Color4B(255, 255, 255, 255), uv(p)});
        // Five points give the triangles 0 1 2, 0 2 3 and 0 3 4.
        for (size_t i = 1; i + 1 < pts.size(); ++i)
            idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
        m_r.drawTriangles(t, v, idx);
    }
    // The scene turned by `degrees` about `axis` through the window centre, in perspective,
    // then scaled by `zoom` about the centre.
    void turned(RenderTarget* t, float degrees, Vec3 axis, float zoom) {
        if (!t) return;
        // Vertices carry no depth, so within a triangle the picture is stretched evenly. Cutting
        // the window into 10 x 10 cells keeps the error against true perspective small.
        const int n = 10;
        // The rotation formula needs an axis of length 1, so (1, 1, 0) is divided by about 1.414.
        // The axis must not be zero.
        float len = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
        Vec3 k{axis.x / len, axis.y / len, axis.z / len};
        float a = degrees * kPi / 180.0f, ca = std::cos(a), sa = std::sin(a);
        // Distance of the eye from the window plane. A corner is at most about 0.71 of the longer
        // side from the centre, so turned points stay in front of the eye.
        float eye = std::max(m_w, m_h) * 1.6f;
        std::vector<Vertex> v;
        std::vector<int> idx;
        // Vertices are stored row by row from the bottom, 11 to a row, so point (i, j) has index j
        // * 11 + i.
        for (int j = 0; j <= n; ++j) {
            for (int i = 0; i <= n; ++i) {
                Vec2 p(m_w * static_cast<float>(i) / n, m_h * static_cast<float>(j) / n);
                // Measured from the window centre, so that the turn and the zoom leave the centre
                // in place.
                Vec3 q{p.x - m_w / 2, p.y - m_h / 2, 0};
                // Rodrigues' rotation of q about k.
                float dot = k.x * q.x + k.y * q.y + k.z * q.z;
                Vec3 cr{k.y * q.z - k.z * q.y, k.z * q.x - k.x * q.z, k.x * q.y - k.y * q.x};
                Vec3 r{q.x * ca + cr.x * sa + k.x * dot * (1 - ca),
                       q.y * ca + cr.y * sa + k.y * dot * (1 - ca),
                       q.z * ca + cr.z * sa + k.z * dot * (1 - ca)};
                // Nearer points spread outwards: with the eye at 1600 and r.z at 400, the factor
                // is 1600 / 1200, about 1.33, before the zoom.
                float f = eye / std::max(eye - r.z, 1.0f) * zoom;
                v.push_back(
                    Vertex{Vec2(m_w / 2 + r.x * f, m_h / 2 + r.y * f), Color4B(255, 255, 255, 255), uv(p)});
            }
        }
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                // a0 and a1 lie on the cell's lower edge, b0 and b1 on its upper one. The first
                // cell gives the triangles 0 1 12 and 0 12 11.
                int a0 = j * (n + 1) + i, a1 = a0 + 1, b0 = a0 + n + 1, b1 = b0 + 1;
                idx.insert(idx.end(), {a0, a1, b1, a0, b1, b0});
            }
        }
        m_r.drawTriangles(t, v, idx);
    }
    void black(uint8_t alpha) {
        m_r.drawSolidQuad(Affine::identity(), {0, 0}, Size(m_w, m_h), Color4B(0, 0, 0, alpha));
    }
    // Scene points count y from the bottom and the picture from the top, so y = 0 maps to 1. The
    // clamp keeps rounding at the edges inside the picture.
    Vec2 uv(const Vec2& p) const {
        return Vec2(std::clamp(p.x / m_w, 0.0f, 1.0f), std::clamp(1.0f - p.y / m_h, 0.0f, 1.0f));
    }

private:
    Renderer& m_r;
    float m_w, m_h;
};

// Read from right to left: c is moved to the origin, the scene is scaled and turned there, and c
// is moved back, so c itself stays put.
Affine about(const Vec2& c, float scale, float degrees = 0.0f) {
    return Affine::translation(c.x, c.y) * Affine::rotation(degrees) * Affine::scaling(scale, scale) *
           Affine::translation(-c.x, -c.y);
}

// Where a ray from the centre at `angle` (radians, 0 = right, counter-clockwise) leaves the window.
Vec2 rim(float w, float h, float angle) {
    float dx = std::cos(angle), dy = std::sin(angle);
    // Distance along the ray to the left or right edge; a ray that is nearly parallel to them gets
    // a huge distance, so the other pair decides.
    float tx = std::fabs(dx) > 1e-6f ? (w / 2) / std::fabs(dx) : 1e9f;
    float ty = std::fabs(dy) > 1e-6f ? (h / 2) / std::fabs(dy) : 1e9f;
    // The nearer edge is the one hit first: in an 800 x 600 window, angle 0 gives tx = 400 and the
    // point (800, 300).
    float s = std::min(tx, ty);
    return Vec2(w / 2 + dx * s, h / 2 + dy * s);
}

// What a kind's drawing function gets: the painter, the two scene pictures and the time.
struct Frame {
    // Refers to objects local to drawKind, so a Frame must not be kept beyond that call.
    Painter& p;
    Renderer& r;
    RenderTarget* in;
    RenderTarget* out;
    float W, H;
    Vec2 center;
    float t;  // 0..1 of the duration
    float e;  // t eased in and out
    // Empty for every kind except TurnOffTiles.
    const std::vector<int>& tileOrder;
};

// Rounds to the nearest step, so 0.5 gives 128; values outside 0..1 are clamped before the cast.
uint8_t alpha(float a) {
    return static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
}

void fade(const Frame& f) {
    // The old scene darkens in the first half and the new one brightens in the second. Both reach
    // full black at t = 0.5, which hides the switch.
    if (f.t < 0.5f) {
        f.p.full(f.out);
        f.p.black(alpha(f.t * 2));
    } else {
        f.p.full(f.in);
        f.p.black(alpha((1 - f.t) * 2));
    }
}

// Tiles shrink and fade; the wave starts at the bottom left, or at the top right when reversed.
void tiles(const Frame& f, bool reversed) {
    const int cols = 12, rows = 9;
    // The new scene lies complete underneath, and the shrinking tiles of the old one uncover it.
    f.p.full(f.in);
    float tw = f.W / cols, th = f.H / rows;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            // Place along the diagonal from 0 to 1: tile (0, 0) gives 0 and tile (11, 8) gives 19
            // / 19 = 1.
            float d = static_cast<float>(i + j) / static_cast<float>(cols + rows - 2);
            if (reversed) d = 1 - d;
            // Each tile takes 0.4 of the time and starts after d * 0.6. One at d = 0.5 runs from
            // 0.3 to 0.7, and the last one ends exactly at 1.
            float q = std::clamp((f.t - d * 0.6f) / 0.4f, 0.0f, 1.0f);
            if (q >= 1) continue;
            Rect src(i * tw, j * th, tw, th);
            // Moved about its own centre, so a tile shrinks where it stands.
            f.p.region(f.out, src, about(Vec2(src.minX() + tw / 2, src.minY() + th / 2), 1 - q),
                       alpha(1 - q));
        }
    }
}

// Stripes fade; the wave starts at the bottom, or at the top when reversed.
void stripes(const Frame& f, bool reversed) {
    const int rows = 12;
    f.p.full(f.in);
    float sh = f.H / rows;
    for (int j = 0; j < rows; ++j) {
        float d = static_cast<float>(j) / (rows - 1);
        if (reversed) d = 1 - d;
        // Same timing as in tiles: the first stripe is gone at t = 0.4, the last starts at 0.6.
        float q = std::clamp((f.t - d * 0.6f) / 0.4f, 0.0f, 1.0f);
        if (q >= 1) continue;
        Rect src(0, j * sh, f.W, sh);
        float cy = src.minY() + sh / 2;
        // Only the height shrinks, about the stripe's middle line; the full width stays covered.
        Affine m = Affine::translation(0, cy) * Affine::scaling(1, 1 - q) * Affine::translation(0, -cy);
        f.p.region(f.out, src, m, alpha(1 - q));
    }
}

void shrinkGrow(const Frame& f) {
    // Sizes follow the eased time and opacity the plain time. The new scene is drawn second and so
    // lies on top throughout.
    f.p.full(f.out, about(f.center, 1 - f.e), alpha(1 - f.t));
    f.p.full(f.in, about(f.center, f.e), alpha(f.t));
}

// The old scene turns away about `axis`, the new one turns in; `zoom` shrinks both half way.
void flip(const Frame& f, Vec3 axis, bool zoom) {
    // The sine is zero at both ends and 1 in the middle, so the zoom goes from 1 to 0.5 and back
    // to 1.
    float z = zoom ? 1.0f - 0.5f * std::sin(kPi * f.t) : 1.0f;
    // At t = 0.5 the eased time is also 0.5, so the old scene has reached 90 degrees and the new
    // one starts at -90. Both are edge-on there, which hides the change, and the new one ends
    // upright at 0.
    if (f.t < 0.5f)
        f.p.turned(f.out, 180.0f * f.e, axis, z);
    else
        f.p.turned(f.in, 180.0f * f.e - 180.0f, axis, z);
}

// The new scene moves in from `from` (a window's length away) over the old one.
void moveIn(const Frame& f, Vec2 from) {
    f.p.full(f.out);
    Vec2 off = from * (1 - f.e);
    f.p.full(f.in, Affine::translation(off.x, off.y));
}

// The new scene comes in from `from` and pushes the old one out.
void slideIn(const Frame& f, Vec2 from) {
    // The two pictures stay exactly `from` apart, leaving no gap between them. With from = (W, 0)
    // and e = 0.25, the new scene is at 0.75 W and the old one at -0.25 W.
    Vec2 off = from * (1 - f.e);
    f.p.full(f.out, Affine::translation(off.x - from.x, off.y - from.y));
    f.p.full(f.in, Affine::translation(off.x, off.y));
}

void turnOffTiles(const Frame& f) {
    // Must match the 16 x 12 entries that initWithKind puts into the tile order, since that order
    // is indexed up to cols * rows.
    const int cols = 16, rows = 12;
    f.p.full(f.in);
    // Number of tiles already off: 96 of 192 at t = 0.5. The small addition keeps a product just
    // under a whole number from losing a tile.
    int off = static_cast<int>(f.t * static_cast<float>(cols * rows) + kEps);
    // tileOrder says when a tile goes, while the drawing loop asks whether it has gone; marking
    // the tiles first saves a search for each.
    std::vector<bool> gone(static_cast<size_t>(cols * rows), false);
    for (int k = 0; k < off && k < cols * rows; ++k)
        gone[static_cast<size_t>(f.tileOrder[static_cast<size_t>(k)])] = true;
    float tw = f.W / cols, th = f.H / rows;
    for (int k = 0; k < cols * rows; ++k) {
        if (gone[static_cast<size_t>(k)]) continue;
        // Tiles are numbered along the rows from the bottom left: 35 is column 3, row 2.
        f.p.region(f.out, Rect((k % cols) * tw, (k / cols) * th, tw, th), Affine::identity());
    }
}

void splitColumns(const Frame& f) {
    const int cols = 4;
    f.p.full(f.in);
    float cw = f.W / cols;
    for (int i = 0; i < cols; ++i) {
        // Even columns leave upwards and odd ones downwards, each by a full window height, so
        // nothing is left at e = 1.
        float dy = (i % 2 == 0 ? 1.0f : -1.0f) * f.H * f.e;
        f.p.region(f.out, Rect(i * cw, 0, cw, f.H), Affine::translation(0, dy));
    }
}

void splitRows(const Frame& f) {
    const int rows = 4;
    f.p.full(f.in);
    float rh = f.H / rows;
    for (int j = 0; j < rows; ++j) {
        // Even rows leave to the left and odd ones to the right, by a full window width.
        float dx = (j % 2 == 0 ? -1.0f : 1.0f) * f.W * f.e;
        f.p.region(f.out, Rect(0, j * rh, f.W, rh), Affine::translation(dx, 0));
    }
}

// A hand sweeping from twelve o'clock reveals the new scene; dir 1 counter-clockwise, -1 clockwise.
void radial(const Frame& f, float dir) {
    const float W = f.W, H = f.H;
    f.p.full(f.out);
    // With no sweep the fan's outer points would coincide, so only the old scene is shown.
    if (f.t <= 0) return;
    float start = kPi / 2, sweep = 2 * kPi * f.t;
    // Angles of the sweep plus every window corner inside it, so the fan hugs the edges.
    std::vector<float> angles{0.0f};
    // Taken from the real window shape; only in a square window are these the odd multiples of 45
    // degrees.
    float corners[4] = {std::atan2(H / 2, W / 2), std::atan2(H / 2, -W / 2), std::atan2(-H / 2, -W / 2),
                        std::atan2(-H / 2, W / 2)};
    for (float c : corners) {
        // Angle from twelve o'clock to the corner, measured in the sweep's direction. Adding 4 pi
        // keeps fmod's argument positive. In a square window the top right corner gives 7/4 pi
        // counter-clockwise, so it is reached last, and 1/4 pi clockwise, so it is reached first.
        float rel = std::fmod((c - start) * dir + 4 * kPi, 2 * kPi);
        if (rel > 0 && rel < sweep) angles.push_back(rel);
    }
    angles.push_back(sweep);
    // The fan joins neighbouring points, so they have to go round in order. Corners are collected
    // in a fixed order that need not match the sweep.
    std::sort(angles.begin(), angles.end());
    std::vector<Vec2> pts{f.center};
    for (float a : angles) pts.push_back(rim(W, H, start + dir * a));
    f.p.fan(f.in, pts);
}

void wipeInsideOut(const Frame& f) {
    f.p.full(f.out);
    // Half sizes of the opening: at e = 0.5 in an 800 x 600 window it measures 400 x 300. The
    // picture is not scaled, only more of it is shown.
    float hw = f.W / 2 * f.e, hh = f.H / 2 * f.e;
    f.p.region(f.in, Rect(f.center.x - hw, f.center.y - hh, hw * 2, hh * 2), Affine::identity());
}

void wipeOutsideIn(const Frame& f) {
    f.p.full(f.in);
    // The counterpart of wipeInsideOut: the old scene is what remains in the middle, and it
    // shrinks to nothing at the centre.
    float hw = f.W / 2 * (1 - f.e), hh = f.H / 2 * (1 - f.e);
    f.p.region(f.out, Rect(f.center.x - hw, f.center.y - hh, hw * 2, hh * 2), Affine::identity());
}

// The old page is turned over from its right edge (forwards) or its left edge; the turned part,
// mirrored about the fold, shows the back of the page.
void pageTurn(const Frame& f, bool forwards) {
    f.p.full(f.in);
    // The fold travels from the right edge to the left when going forwards, and from left to right
    // otherwise.
    float fold = forwards ? f.W * (1 - f.e) : f.W * f.e;
    const Color3B back(190, 190, 190);
    // Maps x to 2 * fold - x: with the fold at 600, a point at 700 lands on 500. Points on the
    // fold stay where they are.
    Affine mirror = Affine::translation(2 * fold, 0) * Affine::scaling(-1, 1);
    if (forwards) {
        // The flat part goes first, because the turned part falls back over it and has to cover
        // it.
        f.p.region(f.out, Rect(0, 0, fold, f.H), Affine::identity());
        f.p.region(f.out, Rect(fold, 0, f.W - fold, f.H), mirror, 255, back);
    } else {
        f.p.region(f.out, Rect(fold, 0, f.W - fold, f.H), Affine::identity());
        f.p.region(f.out, Rect(0, 0, fold, f.H), mirror, 255, back);
    }
    f.r.drawLine(Vec2(fold, 0), Vec2(fold, f.H), 3.0f, Color4B(0, 0, 0, 90));
}

void rotateZoom(const Frame& f) {
    // The old scene shrinks to nothing over one full turn. The new one starts from nothing at -360
    // degrees and ends at full size and upright, so the switch at t = 0.5 happens while neither
    // can be seen.
    if (f.t < 0.5f)
        f.p.full(f.out, about(f.center, 1 - smooth(f.t * 2), 720.0f * f.t));
    else
        f.p.full(f.in, about(f.center, smooth(f.t * 2 - 1), -720.0f * (1 - f.t)));
}

using K = TransitionKind;

// One row per kind, in kind order: how it is drawn and the kind that mirrors it.
struct KindRow {
    K kind;
    // A plain function pointer, so the lambdas in the table cannot capture; whatever varies comes
    // in through Frame.
    void (*draw)(const Frame&);
    K mirror;
};

// clang-format off
constexpr KindRow kKinds[kTransitionKindCount] = {
    {K::Fade,                   fade,                                                    K::Fade},
    {K::TilesTowardsTopRight,   [](const Frame& f) { tiles(f, false); },                 K::TilesTowardsBottomLeft},
    {K::TilesTowardsBottomLeft, [](const Frame& f) { tiles(f, true); },                  K::TilesTowardsTopRight},
    {K::StripesUpwards,         [](const Frame& f) { stripes(f, false); },               K::StripesDownwards},
    {K::StripesDownwards,       [](const Frame& f) { stripes(f, true); },                K::StripesUpwards},
    {K::ShrinkGrow,             shrinkGrow,                                              K::ShrinkGrow},
    {K::FlipAngular,            [](const Frame& f) { flip(f, {1, 1, 0}, false); },       K::FlipAngular},
    {K::FlipHorizontal,         [](const Frame& f) { flip(f, {0, 1, 0}, false); },       K::FlipHorizontal},
    {K::FlipVertical,           [](const Frame& f) { flip(f, {1, 0, 0}, false); },       K::FlipVertical},
    {K::ZoomFlipAngular,        [](const Frame& f) { flip(f, {1, 1, 0}, true); },        K::ZoomFlipAngular},
    {K::ZoomFlipHorizontal,     [](const Frame& f) { flip(f, {0, 1, 0}, true); },        K::ZoomFlipHorizontal},
    {K::ZoomFlipVertical,       [](const Frame& f) { flip(f, {1, 0, 0}, true); },        K::ZoomFlipVertical},
    {K::MoveInFromLeft,         [](const Frame& f) { moveIn(f, Vec2(-f.W, 0)); },        K::MoveInFromRight},
    {K::MoveInFromRight,        [](const Frame& f) { moveIn(f, Vec2(f.W, 0)); },         K::MoveInFromLeft},
    {K::MoveInFromTop,          [](const Frame& f) { moveIn(f, Vec2(0, f.H)); },         K::MoveInFromBottom},
    {K::MoveInFromBottom,       [](const Frame& f) { moveIn(f, Vec2(0, -f.H)); },        K::MoveInFromTop},
    {K::SlideInFromLeft,        [](const Frame& f) { slideIn(f, Vec2(-f.W, 0)); },       K::SlideInFromRight},
    {K::SlideInFromRight,       [](const Frame& f) { slideIn(f, Vec2(f.W, 0)); },        K::SlideInFromLeft},
    {K::SlideInFromTop,         [](const Frame& f) { slideIn(f, Vec2(0, f.H)); },        K::SlideInFromBottom},
    {K::SlideInFromBottom,      [](const Frame& f) { slideIn(f, Vec2(0, -f.H)); },       K::SlideInFromTop},
    {K::TurnOffTiles,           turnOffTiles,                                            K::TurnOffTiles},
    {K::SplitColumns,           splitColumns,                                            K::SplitColumns},
    {K::SplitRows,              splitRows,                                               K::SplitRows},
    {K::RadialCounterClockwise, [](const Frame& f) { radial(f, 1.0f); },                 K::RadialClockwise},
    {K::RadialClockwise,        [](const Frame& f) { radial(f, -1.0f); },                K::RadialCounterClockwise},
    {K::WipeInsideOut,          wipeInsideOut,                                           K::WipeOutsideIn},
    {K::WipeOutsideIn,          wipeOutsideIn,                                           K::WipeInsideOut},
    {K::PageTurnForwards,       [](const Frame& f) { pageTurn(f, true); },               K::PageTurnBackwards},
    {K::PageTurnBackwards,      [](const Frame& f) { pageTurn(f, false); },              K::PageTurnForwards},
    {K::RotateZoom,             rotateZoom,                                              K::RotateZoom},
};
// clang-format on

constexpr bool rowsInKindOrder() {
    // Checked while compiling, because drawKind and TransitionMirror use the kind as an index
    // without searching. A row out of place would play another kind's effect.
    for (int i = 0; i < kTransitionKindCount; ++i) {
        const KindRow& row = kKinds[i];
        if (static_cast<int>(row.kind) != i) return false;
        // Mirroring twice gives the kind back.
        if (kKinds[static_cast<int>(row.mirror)].mirror != row.kind) return false;
    }
    return true;
}
static_assert(rowsInKindOrder(), "one row per kind, in kind order, with mirrors in pairs");

}  // namespace

int TransitionMirror(int kind) {
    // Unknown numbers give 0, which is the Fade row.
    if (kind < 0 || kind >= kTransitionKindCount) return 0;
    return static_cast<int>(kKinds[kind].mirror);
}

bool FadeToScene(Scene* incoming, float duration) {
    TransitionScene* fade = TransitionScene::create(TransitionKind::Fade, duration, incoming);
    // A null incoming scene ends here, and the running scene is left as it is.
    if (!fade) return false;
    Director::instance().replaceScene(fade);
    return true;
}

TransitionScene* TransitionScene::create(TransitionKind kind, float duration, Scene* incoming) {
    return create(static_cast<int>(kind), duration, incoming);
}

TransitionScene* TransitionScene::create(int kind, float duration, Scene* incoming) {
    auto* t = new TransitionScene();
    if (!t->initWithKind(kind, duration, incoming)) {
        // Not yet given to autorelease, so it is deleted directly.
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool TransitionScene::initWithKind(int kind, float duration, Scene* incoming) {
    // This range check is what lets drawKind index the table without one of its own.
    if (kind < 0 || kind >= kKindCount || !incoming) return false;
    Scene::init();
    m_kind = kind;
    // A negative duration counts as zero; progress() is then 1, and the first update finishes the
    // transition.
    m_duration = std::max(duration, 0.0f);
    m_in = incoming;
    // The outgoing scene is whichever one runs at this moment, so the transition has to be created
    // while that scene is still running.
    Scene* out = Director::instance().getRunningScene();
    // A scene changing to itself is treated as incoming only; otherwise it would be entered as one
    // scene and cleaned up as the other.
    m_out = out == incoming ? nullptr : out;
    if (kind == static_cast<int>(TransitionKind::TurnOffTiles)) {
        // A fixed shuffle of the 16 x 12 tiles; the game's own random stream is not touched.
        m_tileOrder.resize(16 * 12);
        for (size_t i = 0; i < m_tileOrder.size(); ++i) m_tileOrder[i] = static_cast<int>(i);
        uint32_t s = 0x9E3779B9u;
        // Each place from the end swaps with one at or before it. Swapping keeps every number
        // present once, so each tile goes off exactly once, and the fixed start value gives the
        // same order each time.
        for (size_t i = m_tileOrder.size() - 1; i > 0; --i) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            std::swap(m_tileOrder[i], m_tileOrder[s % (i + 1)]);
        }
    }
    return true;
}

TransitionScene::~TransitionScene() = default;

float TransitionScene::progress() const {
    // Avoids dividing by zero; a transition without length counts as complete.
    if (m_duration <= 0.0f) return 1.0f;
    return std::clamp(m_elapsed / m_duration, 0.0f, 1.0f);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // The outgoing scene hears that it is leaving before the incoming one enters. Its onExit waits
    // until the transition itself exits, so both scenes are entered while it plays.
    if (m_out) m_out->onExitTransitionDidStart();
    m_in->onEnter();
    scheduleUpdate();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director& d = Director::instance();
    // Happens for a finished and for an interrupted transition alike: the outgoing scene does not
    // come back in either case.
    if (m_out) {
        m_out->onExit();
        m_out->cleanup();
    }
    // Tells a normal end from an interruption, so it relies on the director having made the
    // incoming scene the running one before this exit.
    if (d.getRunningScene() == m_in.get()) {
        m_in->onEnterTransitionDidFinish();
    } else {
        // Replaced before its end: the incoming scene leaves too.
        m_in->onExit();
        m_in->cleanup();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
}

void TransitionScene::update(float dt) {
    if (m_finished) return;
    m_elapsed += dt;
    // Frame times add up inexactly: sixty steps of 1/60 may stop just short of 1, and without the
    // tolerance the end would come a frame late.
    if (m_elapsed + kEps >= m_duration) finish();
}

void TransitionScene::finish() {
    // Set before the director is called, so a further update cannot finish the transition twice.
    m_finished = true;
    m_elapsed = m_duration;
    unscheduleUpdate();
    // Comes last because the director may let go of this scene here; no member is used afterwards.
    Director::instance().finishTransition(this);
}

void TransitionScene::visit(Renderer& renderer, const Affine& parentTransform, bool parentVisible) {
    if (!parentVisible || !m_visible) return;
    m_worldTransform = parentTransform;
    // Made at the first visit, since a renderer is needed, and reused for the later frames.
    if (!m_inTarget) m_inTarget.reset(renderer.createTarget());
    if (!m_outTarget) m_outTarget.reset(renderer.createTarget());
    float t = progress();
    if (!m_inTarget || !m_outTarget) {
        // No off-screen pictures: show one scene or the other.
        Scene* s = (t < 0.5f && m_out) ? m_out.get() : m_in.get();
        s->visit(renderer, parentTransform);
        return;
    }
    const Color4B black(0, 0, 0, 255);
    // Both scenes are drawn again on each visit, so they can keep moving during the transition.
    // With no outgoing scene its picture stays plain black.
    renderer.beginTarget(m_outTarget.get(), black);
    if (m_out) m_out->visit(renderer, Affine::identity());
    renderer.endTarget();
    renderer.beginTarget(m_inTarget.get(), black);
    // Drawn untransformed, as the picture is the size of the window; placing it is left to the
    // kind's function.
    m_in->visit(renderer, Affine::identity());
    renderer.endTarget();
    drawKind(renderer, t);
}

void TransitionScene::drawKind(Renderer& r, float t) {
    Size win = Director::instance().getWinSize();
    Painter p(r, win.width, win.height);
    // Filled by position in Frame's field order. The incoming picture comes before the outgoing
    // one, and as both have the same type, swapping them would compile and play the change
    // backwards.
    const Frame frame{p,
                      r,
                      m_inTarget.get(),
                      m_outTarget.get(),
                      win.width,
                      win.height,
                      Vec2(win.width / 2, win.height / 2),
                      t,
                      smooth(t),
                      m_tileOrder};
    kKinds[m_kind].draw(frame);
}

}  // namespace eng
