/*
 * Turns drawing calls given in engine points into rasterizer calls on whichever pixel buffer
 * m_soft currently holds, the frame or an off-screen target. The quad methods map their corners to
 * pixels, then use a rectangle routine when the transform is axis aligned and a polygon or
 * triangle routine otherwise. The scissor stack is kept in pixels; applyScissor copies its top
 * into the clip bounds of m_soft and sets m_clipEmpty, which lets draws return early. beginTarget
 * saves this state and endTarget puts it back, so the two calls must be paired.
 */
#include "platform/engine/Renderer.h"

#include "platform/engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Makes a view of the surface, not a copy, so it is usable only while the surface lives. It
// expects 4 bytes per pixel, since the pitch goes from bytes to pixels: a row of 3200 bytes
// becomes 800. Null gives a default view.
soft::Surface surfaceOf(SDL_Surface* s) {
    soft::Surface m;
    if (!s) return m;
    m.pixels = static_cast<uint32_t*>(s->pixels);
    m.pitch = s->pitch / 4;
    m.width = s->w;
    m.height = s->h;
    return m;
}

// A thick segment: one quad and, for lines thicker than a couple of pixels, an octagon at each
// requested end (pixels, top-left origin).
void segment(soft::Target& t, float ax, float ay, float bx, float by, float width, const Color4B& color,
             bool capStart, bool capEnd) {
    float dx = bx - ax, dy = by - ay, len = std::sqrt(dx * dx + dy * dy);
    // The width is already in pixels and is not scaled here. Anything thinner than one pixel is
    // widened to one.
    float hw = std::max(width, 1.0f) * 0.5f;
    // A zero-length segment has no direction and would divide by zero below, so only its caps can
    // mark it.
    if (len > 0.0f) {
        // The normal, scaled to half the width, moves both ends sideways. From (0,0) to (10,0)
        // with width 4 it is (0,2), giving corners (0,2), (10,2), (10,-2) and (0,-2).
        float nx = -dy / len * hw, ny = dx / len * hw;
        const float xy[8] = {ax + nx, ay + ny, bx + nx, by + ny, bx - nx, by - ny, ax - nx, ay - ny};
        soft::convex(t, nullptr, xy, xy, 4, color);
    }
    if (hw <= 1.0f) return;
    auto cap = [&](float cx, float cy) {
        float xy[16];
        for (int k = 0; k < 8; ++k) {
            float a = 2.0f * kPi * static_cast<float>(k) / 8.0f;
            // Corners lie 45 degrees apart at radius hw: k = 0 gives (cx + hw, cy) and k = 2 gives
            // (cx, cy + hw).
            xy[k * 2] = cx + std::cos(a) * hw;
            xy[k * 2 + 1] = cy + std::sin(a) * hw;
        }
        soft::convex(t, nullptr, xy, xy, 8, color);
    };
    if (capStart) cap(ax, ay);
    if (capEnd) cap(bx, by);
}

}  // namespace

// A view into m_pixels that stays valid until the vector is reallocated or destroyed. Rows have no
// padding, so the pitch equals the width.
soft::Surface RenderTarget::surface() {
    soft::Surface s;
    s.pixels = m_pixels.data();
    s.pitch = m_width;
    s.width = m_width;
    s.height = m_height;
    return s;
}

std::unique_ptr<Renderer> Renderer::create(int pixelWidth, int pixelHeight, float contentScale) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return nullptr;
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!frame) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(frame, contentScale));
}

// Takes ownership of a frame that must not be null. A scale of zero or less becomes 1, which keeps
// the divisions by m_scale in drawTargetRegion finite.
Renderer::Renderer(SDL_Surface* frame, float contentScale)
    : m_frame(frame), m_pixelWidth(frame->w), m_pixelHeight(frame->h),
      m_scale(contentScale > 0 ? contentScale : 1.0f) {
    m_soft.surface = surfaceOf(frame);
    m_soft.clipX1 = frame->w;
    m_soft.clipY1 = frame->h;
}

Renderer::~Renderer() {
    SDL_FreeSurface(m_frame);
}

void Renderer::clear(const Color4B& color) {
    // Open scissors are dropped first so that the fill reaches the whole surface. While a target
    // is open this clears the target, because m_soft points there. The alpha passed in is ignored
    // and the result is opaque.
    m_scissors.clear();
    applyScissor();
    soft::fillRect(m_soft, 0, 0, static_cast<float>(m_soft.surface.width),
                   static_cast<float>(m_soft.surface.height), Color4B(color.r, color.g, color.b, 255));
}

// Shared by the triangle draws and by the slanted solid and target quads. An empty index list
// means the vertices are taken in order, three at a time.
void Renderer::triangles(const soft::Surface* source, const std::vector<Vertex>& vertices,
                         const std::vector<int>& indices) {
    const size_t n = indices.empty() ? vertices.size() : indices.size();
    const float sw = source ? static_cast<float>(source->width) : 0.0f,
                sh = source ? static_cast<float>(source->height) : 0.0f;
    // One or two leftover entries are ignored: 7 indices give two triangles. Writing i + 2 < n
    // also avoids the unsigned wrap that n - 2 would have for short lists.
    for (size_t i = 0; i + 2 < n; i += 3) {
        float xy[6], uv[6];
        const Vertex* v[3];
        for (size_t k = 0; k < 3; ++k) {
            size_t at = indices.empty() ? i + k : static_cast<size_t>(indices[i + k]);
            // A negative index became a huge size_t in the cast, so this one test covers both
            // directions. A bad index ends the whole list, but triangles before it are already
            // drawn.
            if (at >= vertices.size()) return;
            v[k] = &vertices[at];
            xy[k * 2] = toPixelX(v[k]->position.x);
            xy[k * 2 + 1] = toPixelY(v[k]->position.y);
            uv[k * 2] = v[k]->uv.x * sw;
            uv[k * 2 + 1] = v[k]->uv.y * sh;
        }
        // The first vertex's colour fills the whole triangle; the colours of the other two are not
        // used.
        soft::triangle(m_soft, source, xy, uv, v[0]->color);
    }
}

void Renderer::drawTexturedQuad(Texture* texture, const Rect& texRect, bool rotated, const Affine& world,
                                const Vec2& o, const Size& size, const Color4B& color, bool flipX,
                                bool flipY) {
    if (!texture || m_clipEmpty || color.a == 0) return;
    // White texels tinted by a colour are just that colour, so no sampling, area or flip matters
    // here.
    if (texture->isSolidWhite()) {
        drawSolidQuad(world, o, size, color);
        return;
    }
    // texRect holds the upright size, while a rotated picture lies on its side in the texture: 30
    // x 50 upright covers 50 x 30 texels.
    const float rw = rotated ? texRect.size.height : texRect.size.width;
    const float rh = rotated ? texRect.size.width : texRect.size.height;
    soft::Surface src = surfaceOf(texture->surface());
    const float u0 = texRect.origin.x, v0 = texRect.origin.y, u1 = u0 + rw, v1 = v0 + rh;
    if (world.isAxisAligned() && !rotated) {
        // Here a is the bottom-left corner and b the top-right in y-up space, so the top pixel
        // edge comes from b.y and the bottom one from a.y. Flips swap the texel ends and leave the
        // destination alone.
        Vec2 a = world.apply(o), b = world.apply(Vec2(o.x + size.width, o.y + size.height));
        soft::blitRect(m_soft, src, flipX ? u1 : u0, flipY ? v1 : v0, flipX ? u0 : u1, flipY ? v0 : v1,
                       toPixelX(a.x), toPixelY(b.y), toPixelX(b.x), toPixelY(a.y), color);
        return;
    }
    // Texel corners of the upright picture: bottom-left, bottom-right, top-right, top-left.
    Vec2 t[4];
    if (!rotated) {
        t[0] = {u0, v1};
        t[1] = {u1, v1};
        t[2] = {u1, v0};
        t[3] = {u0, v0};
    } else {
        // Stored turned 90 degrees clockwise: the upright bottom-left sits at the stored top-left.
        t[0] = {u0, v0};
        t[1] = {u0, v1};
        t[2] = {u1, v1};
        t[3] = {u1, v0};
    }
    // The swaps work on the upright corners, after rotation has been settled above, so one rule
    // serves both storage layouts.
    if (flipX) {
        std::swap(t[0], t[1]);
        std::swap(t[3], t[2]);
    }
    if (flipY) {
        std::swap(t[0], t[3]);
        std::swap(t[1], t[2]);
    }
    // The order must match t: bottom-left, bottom-right, top-right, top-left.
    Vec2 p[4] = {world.apply(o), world.apply(Vec2(o.x + size.width, o.y)),
                 world.apply(Vec2(o.x + size.width, o.y + size.height)),
                 world.apply(Vec2(o.x, o.y + size.height))};
    float xy[8], uv[8];
    for (int j = 0; j < 4; ++j) {
        xy[j * 2] = toPixelX(p[j].x);
        xy[j * 2 + 1] = toPixelY(p[j].y);
        uv[j * 2] = t[j].x;
        uv[j * 2 + 1] = t[j].y;
    }
    soft::convex(m_soft, &src, xy, uv, 4, color);
}

void Renderer::drawSolidQuad(const Affine& world, const Vec2& o, const Size& size, const Color4B& color) {
    if (m_clipEmpty || color.a == 0) return;
    if (world.isAxisAligned()) {
        Vec2 a = world.apply(o), b = world.apply(Vec2(o.x + size.width, o.y + size.height));
        float x0 = toPixelX(a.x), x1 = toPixelX(b.x), y0 = toPixelY(a.y), y1 = toPixelY(b.y);
        // The y axis turns over, and a negative scale can also reverse either pair, so the edges
        // are sorted. In a 320 pixel frame at scale 1, y from 10 to 30 gives 310 and 290, which
        // are passed as 290 and 310.
        soft::fillRect(m_soft, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1), color);
        return;
    }
    Vec2 p[4] = {world.apply(o), world.apply(Vec2(o.x + size.width, o.y)),
                 world.apply(Vec2(o.x + size.width, o.y + size.height)),
                 world.apply(Vec2(o.x, o.y + size.height))};
    std::vector<Vertex> v;
    for (const Vec2& q : p) v.push_back(Vertex{q, color, {0, 0}});
    // Two triangles share the diagonal from corner 0 to corner 2. The zero uv values are unused
    // because there is no source.
    triangles(nullptr, v, {0, 1, 2, 0, 2, 3});
}

void Renderer::drawLine(const Vec2& from, const Vec2& to, float width, const Color4B& color) {
    if (m_clipEmpty || color.a == 0) return;
    segment(m_soft, toPixelX(from.x), toPixelY(from.y), toPixelX(to.x), toPixelY(to.y), width, color, true,
            true);
}

void Renderer::drawPolyline(const std::vector<Vec2>& points, float width, const Color4B& color) {
    if (m_clipEmpty || color.a == 0 || points.empty()) return;
    // A lone point becomes a zero-length segment with just a start cap; the loop below then has
    // nothing to do.
    if (points.size() == 1) {
        float x = toPixelX(points[0].x), y = toPixelY(points[0].y);
        segment(m_soft, x, y, x, y, width, color, true, false);
    }
    // Every segment caps its end, which covers the joint with the next one, so only the first
    // segment needs a start cap.
    for (size_t i = 1; i < points.size(); ++i)
        segment(m_soft, toPixelX(points[i - 1].x), toPixelY(points[i - 1].y), toPixelX(points[i].x),
                toPixelY(points[i].y), width, color, i == 1, true);
}

void Renderer::drawTriangles(Texture* texture, const std::vector<Vertex>& vertices,
                             const std::vector<int>& indices) {
    if (m_clipEmpty) return;
    // A missing or solid white texture gives an empty view, which selects the plain colour path on
    // the next line.
    soft::Surface src = surfaceOf(texture && !texture->isSolidWhite() ? texture->surface() : nullptr);
    triangles(src.pixels ? &src : nullptr, vertices, indices);
}

void Renderer::drawTriangles(RenderTarget* target, const std::vector<Vertex>& vertices,
                             const std::vector<int>& indices) {
    if (!target || m_clipEmpty) return;
    soft::Surface src = target->surface();
    triangles(&src, vertices, indices);
}

void Renderer::drawTargetRegion(RenderTarget* target, const Rect& src, const Affine& m,
                                const Color4B& color) {
    if (!target || m_clipEmpty || color.a == 0) return;
    if (src.size.width <= 0 || src.size.height <= 0) return;
    soft::Surface img = target->surface();
    const float H = static_cast<float>(target->m_height);
    const float u0 = src.minX() * m_scale, u1 = src.maxX() * m_scale;
    // Target rows start at the top while src is measured from the bottom. With H = 640 and scale
    // 2, y from 0 to 100 gives vTop = 440 and vBottom = 640.
    const float vTop = H - src.maxY() * m_scale, vBottom = H - src.minY() * m_scale;
    if (m.isAxisAligned()) {
        Vec2 a = m.apply(src.origin), b = m.apply(Vec2(src.maxX(), src.maxY()));
        soft::blitRect(m_soft, img, u0, vTop, u1, vBottom, toPixelX(a.x), toPixelY(b.y), toPixelX(b.x),
                       toPixelY(a.y), color);
        return;
    }
    // The target's size in points turns the corners into 0..1 coordinates, which triangles
    // multiplies back into texels. With the same numbers Hp is 320, so y = 100 gives 0.6875, or
    // row 440 again.
    const float W = static_cast<float>(target->m_width) / m_scale, Hp = H / m_scale;
    Vec2 c[4] = {{src.minX(), src.minY()},
                 {src.maxX(), src.minY()},
                 {src.maxX(), src.maxY()},
                 {src.minX(), src.maxY()}};
    std::vector<Vertex> v;
    for (const Vec2& p : c) v.push_back(Vertex{m.apply(p), color, Vec2(p.x / W, 1.0f - p.y / Hp)});
    triangles(&img, v, {0, 1, 2, 0, 2, 3});
}

// Rebuilds the clip from the current surface and the top of the stack, so it must run after either
// changes.
void Renderer::applyScissor() {
    m_soft.clipX0 = 0;
    m_soft.clipY0 = 0;
    m_soft.clipX1 = m_soft.surface.width;
    m_soft.clipY1 = m_soft.surface.height;
    m_clipEmpty = false;
    if (m_scissors.empty()) return;
    // The top entry is enough, because pushScissor has already intersected it with those beneath.
    const Rect& r = m_scissors.back();
    m_soft.clipX0 = std::max(0, static_cast<int>(std::lround(r.minX())));
    m_soft.clipY0 = std::max(0, static_cast<int>(std::lround(r.minY())));
    m_soft.clipX1 = std::min(m_soft.surface.width, static_cast<int>(std::lround(r.maxX())));
    m_soft.clipY1 = std::min(m_soft.surface.height, static_cast<int>(std::lround(r.maxY())));
    // The upper bounds are exclusive, so equal bounds already mean that no pixel is left.
    m_clipEmpty = m_soft.clipX1 <= m_soft.clipX0 || m_soft.clipY1 <= m_soft.clipY0;
}

void Renderer::pushScissor(const Rect& worldRect) {
    // Engine points (bottom-left origin) to pixels (top-left origin).
    Rect px(worldRect.origin.x * m_scale, static_cast<float>(m_pixelHeight) - worldRect.maxY() * m_scale,
            worldRect.size.width * m_scale, worldRect.size.height * m_scale);
    if (!m_scissors.empty()) px = px.intersection(m_scissors.back());
    // Pushed even if nothing remains of it, so that each push still has its own pop.
    m_scissors.push_back(px);
    applyScissor();
}

void Renderer::popScissor() {
    if (!m_scissors.empty()) m_scissors.pop_back();
    applyScissor();
}

// The renderer keeps no pointer to the new target, so its lifetime is the caller's concern. It has
// the frame's size because toPixelY always measures from m_pixelHeight, also when drawing into a
// target.
RenderTarget* Renderer::createTarget() {
    auto* t = new RenderTarget();
    t->m_pixels.assign(static_cast<size_t>(m_pixelWidth) * static_cast<size_t>(m_pixelHeight), 0u);
    t->m_width = m_pixelWidth;
    t->m_height = m_pixelHeight;
    return t;
}

void Renderer::beginTarget(RenderTarget* target, const Color4B& clearColor) {
    // Nothing is saved for a null target, so such a call must not be matched by endTarget, which
    // would close an outer one.
    if (!target) return;
    m_outer.push_back(Outer{m_soft, m_scissors, m_clipEmpty});
    m_soft.surface = target->surface();
    // The interrupted scissors are in the saved state; left active, they would clip the off-screen
    // picture too.
    m_scissors.clear();
    applyScissor();
    soft::fillRect(m_soft, 0, 0, static_cast<float>(target->m_width), static_cast<float>(target->m_height),
                   Color4B(clearColor.r, clearColor.g, clearColor.b, 255));
}

void Renderer::endTarget() {
    if (m_outer.empty()) return;
    Outer outer = std::move(m_outer.back());
    m_outer.pop_back();
    m_soft = outer.soft;
    m_scissors = std::move(outer.scissors);
    // Runs after m_soft and m_scissors are back, since it reads both. It resets m_clipEmpty, so
    // the saved flag is merged in afterwards.
    applyScissor();
    m_clipEmpty = m_clipEmpty || outer.clipEmpty;
}

SDL_Surface* Renderer::readPixels() {
    return SDL_ConvertSurfaceFormat(m_frame, SDL_PIXELFORMAT_RGBA32, 0);
}

// Writes the frame itself, even while a target is open.
bool Renderer::saveScreenshot(const std::string& path) {
    return IMG_SavePNG(m_frame, path.c_str()) == 0;
}

}  // namespace eng
