#include "platform/engine/Transition.h"

#include "platform/engine/Director.h"
#include "platform/engine/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kEps = 1e-5f;

float smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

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
        for (const Vec2& p : pts) v.push_back(Vertex{p, Color4B(255, 255, 255, 255), uv(p)});
        for (size_t i = 1; i + 1 < pts.size(); ++i)
            idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
        m_r.drawTriangles(t, v, idx);
    }
    // The scene turned by `degrees` about `axis` through the window centre, in perspective,
    // then scaled by `zoom` about the centre.
    void turned(RenderTarget* t, float degrees, Vec3 axis, float zoom) {
        if (!t) return;
        const int n = 10;
        float len = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
        Vec3 k{axis.x / len, axis.y / len, axis.z / len};
        float a = degrees * kPi / 180.0f, ca = std::cos(a), sa = std::sin(a);
        float eye = std::max(m_w, m_h) * 1.6f;
        std::vector<Vertex> v;
        std::vector<int> idx;
        for (int j = 0; j <= n; ++j) {
            for (int i = 0; i <= n; ++i) {
                Vec2 p(m_w * static_cast<float>(i) / n, m_h * static_cast<float>(j) / n);
                Vec3 q{p.x - m_w / 2, p.y - m_h / 2, 0};
                // Rodrigues' rotation of q about k.
                float dot = k.x * q.x + k.y * q.y + k.z * q.z;
                Vec3 cr{k.y * q.z - k.z * q.y, k.z * q.x - k.x * q.z, k.x * q.y - k.y * q.x};
                Vec3 r{q.x * ca + cr.x * sa + k.x * dot * (1 - ca),
                       q.y * ca + cr.y * sa + k.y * dot * (1 - ca),
                       q.z * ca + cr.z * sa + k.z * dot * (1 - ca)};
                float f = eye / std::max(eye - r.z, 1.0f) * zoom;
                v.push_back(
                    Vertex{Vec2(m_w / 2 + r.x * f, m_h / 2 + r.y * f), Color4B(255, 255, 255, 255), uv(p)});
            }
        }
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                int a0 = j * (n + 1) + i, a1 = a0 + 1, b0 = a0 + n + 1, b1 = b0 + 1;
                idx.insert(idx.end(), {a0, a1, b1, a0, b1, b0});
            }
        }
        m_r.drawTriangles(t, v, idx);
    }
    void black(uint8_t alpha) {
        m_r.drawSolidQuad(Affine::identity(), {0, 0}, Size(m_w, m_h), Color4B(0, 0, 0, alpha));
    }
    Vec2 uv(const Vec2& p) const {
        return Vec2(std::clamp(p.x / m_w, 0.0f, 1.0f), std::clamp(1.0f - p.y / m_h, 0.0f, 1.0f));
    }

private:
    Renderer& m_r;
    float m_w, m_h;
};

Affine about(const Vec2& c, float scale, float degrees = 0.0f) {
    return Affine::translation(c.x, c.y) * Affine::rotation(degrees) * Affine::scaling(scale, scale) *
           Affine::translation(-c.x, -c.y);
}

// Where a ray from the centre at `angle` (radians, 0 = right, counter-clockwise) leaves the window.
Vec2 rim(float w, float h, float angle) {
    float dx = std::cos(angle), dy = std::sin(angle);
    float tx = std::fabs(dx) > 1e-6f ? (w / 2) / std::fabs(dx) : 1e9f;
    float ty = std::fabs(dy) > 1e-6f ? (h / 2) / std::fabs(dy) : 1e9f;
    float s = std::min(tx, ty);
    return Vec2(w / 2 + dx * s, h / 2 + dy * s);
}

}  // namespace

TransitionScene* TransitionScene::create(int kind, float duration, Scene* incoming) {
    auto* t = new TransitionScene();
    if (!t->initWithKind(kind, duration, incoming)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool TransitionScene::initWithKind(int kind, float duration, Scene* incoming) {
    if (kind < 0 || kind >= kKindCount || !incoming) return false;
    Scene::init();
    m_kind = kind;
    m_duration = std::max(duration, 0.0f);
    m_in = incoming;
    m_in->retain();
    m_out = Director::instance().getRunningScene();
    if (m_out == m_in) m_out = nullptr;
    if (m_out) m_out->retain();
    if (kind == 20) {
        // A fixed shuffle of the 16 x 12 tiles; the game's own random stream is not touched.
        m_tileOrder.resize(16 * 12);
        for (size_t i = 0; i < m_tileOrder.size(); ++i) m_tileOrder[i] = static_cast<int>(i);
        uint32_t s = 0x9E3779B9u;
        for (size_t i = m_tileOrder.size() - 1; i > 0; --i) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            std::swap(m_tileOrder[i], m_tileOrder[s % (i + 1)]);
        }
    }
    return true;
}

TransitionScene::~TransitionScene() {
    if (m_in) m_in->release();
    if (m_out) m_out->release();
}

float TransitionScene::progress() const {
    if (m_duration <= 0.0f) return 1.0f;
    return std::clamp(m_elapsed / m_duration, 0.0f, 1.0f);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (m_out) m_out->onExitTransitionDidStart();
    m_in->onEnter();
    scheduleUpdate();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director& d = Director::instance();
    if (m_out) {
        m_out->onExit();
        m_out->cleanup();
    }
    if (d.getRunningScene() == m_in) {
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
    if (m_elapsed + kEps >= m_duration) finish();
}

void TransitionScene::finish() {
    m_finished = true;
    m_elapsed = m_duration;
    unscheduleUpdate();
    Director::instance().replaceScene(m_in);
}

void TransitionScene::visit(Renderer& renderer, const Affine& parentTransform, bool parentVisible) {
    if (!parentVisible || !m_visible) return;
    m_worldTransform = parentTransform;
    if (!m_inTarget) m_inTarget.reset(renderer.createTarget());
    if (!m_outTarget) m_outTarget.reset(renderer.createTarget());
    float t = progress();
    if (!m_inTarget || !m_outTarget) {
        // No off-screen pictures: show one scene or the other.
        Scene* s = (t < 0.5f && m_out) ? m_out : m_in;
        s->visit(renderer, parentTransform);
        return;
    }
    const Color4B black(0, 0, 0, 255);
    renderer.beginTarget(m_outTarget.get(), black);
    if (m_out) m_out->visit(renderer, Affine::identity());
    renderer.endTarget();
    renderer.beginTarget(m_inTarget.get(), black);
    m_in->visit(renderer, Affine::identity());
    renderer.endTarget();
    drawKind(renderer, t);
}

void TransitionScene::drawKind(Renderer& r, float t) {
    Size win = Director::instance().getWinSize();
    const float W = win.width, H = win.height;
    const Vec2 center(W / 2, H / 2);
    Painter p(r, W, H);
    RenderTarget* in = m_inTarget.get();
    RenderTarget* out = m_outTarget.get();
    const float e = smooth(t);
    auto alpha = [](float a) {
        return static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
    };

    switch (m_kind) {
    case 0:  // fade out to black, then in
        if (t < 0.5f) {
            p.full(out);
            p.black(alpha(t * 2));
        } else {
            p.full(in);
            p.black(alpha((1 - t) * 2));
        }
        break;
    case 1:
    case 2: {  // tiles shrink and fade, the wave running towards the top right (1) or bottom left (2)
        const int cols = 12, rows = 9;
        p.full(in);
        float tw = W / cols, th = H / rows;
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < cols; ++i) {
                float d = static_cast<float>(i + j) / static_cast<float>(cols + rows - 2);
                if (m_kind == 2) d = 1 - d;
                float q = std::clamp((t - d * 0.6f) / 0.4f, 0.0f, 1.0f);
                if (q >= 1) continue;
                Rect src(i * tw, j * th, tw, th);
                p.region(out, src, about(Vec2(src.minX() + tw / 2, src.minY() + th / 2), 1 - q),
                         alpha(1 - q));
            }
        }
        break;
    }
    case 3:
    case 4: {  // stripes fade, the wave running upwards (3) or downwards (4)
        const int rows = 12;
        p.full(in);
        float sh = H / rows;
        for (int j = 0; j < rows; ++j) {
            float d = static_cast<float>(j) / (rows - 1);
            if (m_kind == 4) d = 1 - d;
            float q = std::clamp((t - d * 0.6f) / 0.4f, 0.0f, 1.0f);
            if (q >= 1) continue;
            Rect src(0, j * sh, W, sh);
            float cy = src.minY() + sh / 2;
            Affine m = Affine::translation(0, cy) * Affine::scaling(1, 1 - q) * Affine::translation(0, -cy);
            p.region(out, src, m, alpha(1 - q));
        }
        break;
    }
    case 5:  // the old scene shrinks while the new one grows
        p.full(out, about(center, 1 - e), alpha(1 - t));
        p.full(in, about(center, e), alpha(t));
        break;
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11: {  // flips about a diagonal (6, 9), vertical (7, 10) or horizontal (8, 11) axis
        Vec3 axis = (m_kind == 6 || m_kind == 9)    ? Vec3{1, 1, 0}
                    : (m_kind == 7 || m_kind == 10) ? Vec3{0, 1, 0}
                                                    : Vec3{1, 0, 0};
        float zoom = m_kind >= 9 ? 1.0f - 0.5f * std::sin(kPi * t) : 1.0f;
        if (t < 0.5f)
            p.turned(out, 180.0f * e, axis, zoom);
        else
            p.turned(in, 180.0f * e - 180.0f, axis, zoom);
        break;
    }
    case 12:
    case 13:
    case 14:
    case 15: {  // the new scene moves in over the old one
        Vec2 from = m_kind == 12   ? Vec2(-W, 0)
                    : m_kind == 13 ? Vec2(W, 0)
                    : m_kind == 14 ? Vec2(0, H)
                                   : Vec2(0, -H);
        p.full(out);
        Vec2 off = from * (1 - e);
        p.full(in, Affine::translation(off.x, off.y));
        break;
    }
    case 16:
    case 17:
    case 18:
    case 19: {  // the new scene pushes the old one out
        Vec2 from = m_kind == 16   ? Vec2(-W, 0)
                    : m_kind == 17 ? Vec2(W, 0)
                    : m_kind == 18 ? Vec2(0, H)
                                   : Vec2(0, -H);
        Vec2 off = from * (1 - e);
        p.full(out, Affine::translation(off.x - from.x, off.y - from.y));
        p.full(in, Affine::translation(off.x, off.y));
        break;
    }
    case 20: {  // tiles of the old scene turn off in random order
        const int cols = 16, rows = 12;
        p.full(in);
        int off = static_cast<int>(t * static_cast<float>(cols * rows) + kEps);
        std::vector<bool> gone(static_cast<size_t>(cols * rows), false);
        for (int k = 0; k < off && k < cols * rows; ++k)
            gone[static_cast<size_t>(m_tileOrder[static_cast<size_t>(k)])] = true;
        float tw = W / cols, th = H / rows;
        for (int k = 0; k < cols * rows; ++k) {
            if (gone[static_cast<size_t>(k)]) continue;
            p.region(out, Rect((k % cols) * tw, (k / cols) * th, tw, th), Affine::identity());
        }
        break;
    }
    case 21: {  // columns slide away alternately up and down
        const int cols = 4;
        p.full(in);
        float cw = W / cols;
        for (int i = 0; i < cols; ++i) {
            float dy = (i % 2 == 0 ? 1.0f : -1.0f) * H * e;
            p.region(out, Rect(i * cw, 0, cw, H), Affine::translation(0, dy));
        }
        break;
    }
    case 22: {  // rows slide away alternately left and right
        const int rows = 4;
        p.full(in);
        float rh = H / rows;
        for (int j = 0; j < rows; ++j) {
            float dx = (j % 2 == 0 ? -1.0f : 1.0f) * W * e;
            p.region(out, Rect(0, j * rh, W, rh), Affine::translation(dx, 0));
        }
        break;
    }
    case 23:
    case 24: {  // a hand sweeping from twelve o'clock reveals the new scene
        p.full(out);
        if (t <= 0) break;
        float dir = m_kind == 23 ? 1.0f : -1.0f;  // counter-clockwise / clockwise
        float start = kPi / 2, sweep = 2 * kPi * t;
        // Angles of the sweep plus every window corner inside it, so the fan hugs the edges.
        std::vector<float> angles{0.0f};
        float corners[4] = {std::atan2(H / 2, W / 2), std::atan2(H / 2, -W / 2), std::atan2(-H / 2, -W / 2),
                            std::atan2(-H / 2, W / 2)};
        for (float c : corners) {
            float rel = std::fmod((c - start) * dir + 4 * kPi, 2 * kPi);
            if (rel > 0 && rel < sweep) angles.push_back(rel);
        }
        angles.push_back(sweep);
        std::sort(angles.begin(), angles.end());
        std::vector<Vec2> pts{center};
        for (float a : angles) pts.push_back(rim(W, H, start + dir * a));
        p.fan(in, pts);
        break;
    }
    case 25: {  // a window on the new scene grows from the centre
        p.full(out);
        float hw = W / 2 * e, hh = H / 2 * e;
        p.region(in, Rect(center.x - hw, center.y - hh, hw * 2, hh * 2), Affine::identity());
        break;
    }
    case 26: {  // the old scene is cut in from the edges towards the centre
        p.full(in);
        float hw = W / 2 * (1 - e), hh = H / 2 * (1 - e);
        p.region(out, Rect(center.x - hw, center.y - hh, hw * 2, hh * 2), Affine::identity());
        break;
    }
    case 27:
    case 28: {  // the old page is turned over: from the right edge (27) or the left edge (28)
        p.full(in);
        float fold = m_kind == 27 ? W * (1 - e) : W * e;
        const Color3B back(190, 190, 190);
        if (m_kind == 27) {
            p.region(out, Rect(0, 0, fold, H), Affine::identity());
            // The turned part, mirrored about the fold, shows the back of the page.
            Affine mirror = Affine::translation(2 * fold, 0) * Affine::scaling(-1, 1);
            p.region(out, Rect(fold, 0, W - fold, H), mirror, 255, back);
            r.drawLine(Vec2(fold, 0), Vec2(fold, H), 3.0f, Color4B(0, 0, 0, 90));
        } else {
            p.region(out, Rect(fold, 0, W - fold, H), Affine::identity());
            Affine mirror = Affine::translation(2 * fold, 0) * Affine::scaling(-1, 1);
            p.region(out, Rect(0, 0, fold, H), mirror, 255, back);
            r.drawLine(Vec2(fold, 0), Vec2(fold, H), 3.0f, Color4B(0, 0, 0, 90));
        }
        break;
    }
    case 29:  // spin away small, spin in large
        if (t < 0.5f)
            p.full(out, about(center, 1 - smooth(t * 2), 720.0f * t));
        else
            p.full(in, about(center, smooth(t * 2 - 1), -720.0f * (1 - t)));
        break;
    default:
        p.full(in);
        break;
    }
}

}  // namespace eng
