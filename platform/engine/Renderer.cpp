#include "platform/engine/Renderer.h"

#include "platform/engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
unsigned g_generations = 0;

SDL_Color sdlColor(const Color4B& c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}
}  // namespace

static soft::Surface memoryOf(SDL_Surface* s) {
    soft::Surface m;
    if (!s) return m;
    m.pixels = static_cast<uint32_t*>(s->pixels);
    m.pitch = s->pitch / 4;
    m.width = s->w;
    m.height = s->h;
    return m;
}

RenderTarget::~RenderTarget() {
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_surface) SDL_FreeSurface(m_surface);
}

Renderer::Renderer(SDL_Renderer* sdl, int pixelWidth, int pixelHeight, float contentScale,
                   SDL_Surface* memorySurface)
    : m_sdl(sdl), m_pixelWidth(pixelWidth), m_pixelHeight(pixelHeight),
      m_scale(contentScale > 0 ? contentScale : 1.0f), m_generation(++g_generations) {
    Texture::setLiveRendererGeneration(m_generation);
    if (m_sdl) SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
    if (memorySurface && memorySurface->format->format == SDL_PIXELFORMAT_RGBA32) {
        m_memory = memorySurface;
        m_soft.surface = memoryOf(memorySurface);
        m_soft.clipX1 = memorySurface->w;
        m_soft.clipY1 = memorySurface->h;
    }
}

Renderer::~Renderer() {
    Texture::setLiveRendererGeneration(0);
}

void Renderer::clear(const Color4B& color) {
    if (m_memory) {
        m_scissors.clear();
        applyScissor();
        soft::fillRect(m_soft, 0, 0, static_cast<float>(m_soft.surface.width),
                       static_cast<float>(m_soft.surface.height), Color4B(color.r, color.g, color.b, 255));
        return;
    }
    SDL_RenderSetClipRect(m_sdl, nullptr);
    SDL_SetRenderDrawColor(m_sdl, color.r, color.g, color.b, color.a);
    SDL_RenderClear(m_sdl);
    m_scissors.clear();
    m_clipEmpty = false;
}

void Renderer::present() {
    if (!m_memory) SDL_RenderPresent(m_sdl);
}

void Renderer::memoryTriangles(const soft::Surface* source, const std::vector<Vertex>& vertices,
                               const std::vector<int>& indices) {
    const size_t n = indices.empty() ? vertices.size() : indices.size();
    const float sw = source ? static_cast<float>(source->width) : 0.0f,
                sh = source ? static_cast<float>(source->height) : 0.0f;
    for (size_t i = 0; i + 2 < n; i += 3) {
        float xy[6], uv[6];
        const Vertex* v[3];
        for (size_t k = 0; k < 3; ++k) {
            size_t at = indices.empty() ? i + k : static_cast<size_t>(indices[i + k]);
            if (at >= vertices.size()) return;
            v[k] = &vertices[at];
            xy[k * 2] = toPixelX(v[k]->position.x);
            xy[k * 2 + 1] = toPixelY(v[k]->position.y);
            uv[k * 2] = v[k]->uv.x * sw;
            uv[k * 2 + 1] = v[k]->uv.y * sh;
        }
        soft::triangle(m_soft, source, xy, uv, v[0]->color);
    }
}

void Renderer::geometry(SDL_Texture* texture, const soft::Surface* memorySource,
                        const std::vector<Vertex>& vertices, const std::vector<int>& indices) {
    if (m_clipEmpty) return;
    if (m_memory)
        memoryTriangles(memorySource, vertices, indices);
    else
        fillGeometry(texture, vertices, indices);
}

void Renderer::fillGeometry(SDL_Texture* texture, const std::vector<Vertex>& vertices,
                            const std::vector<int>& indices) {
    if (m_clipEmpty || vertices.empty()) return;
    static thread_local std::vector<SDL_Vertex> out;
    static thread_local std::vector<int> idx;
    out.resize(vertices.size());
    idx.clear();
    // SDL's software triangles read one texel past the edge at a coordinate of exactly 1:
    // keep coordinates half a texel inside.
    float maxU = 1.0f, maxV = 1.0f;
    if (texture) {
        int tw = 1, th = 1;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        maxU = (static_cast<float>(tw) - 0.5f) / static_cast<float>(tw);
        maxV = (static_cast<float>(th) - 0.5f) / static_cast<float>(th);
    }
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        out[i].position = SDL_FPoint{toPixelX(v.position.x), toPixelY(v.position.y)};
        out[i].color = sdlColor(v.color);
        out[i].tex_coord = SDL_FPoint{std::clamp(v.uv.x, 0.0f, maxU), std::clamp(v.uv.y, 0.0f, maxV)};
    }
    if (!texture) {
        SDL_RenderGeometry(m_sdl, nullptr, out.data(), static_cast<int>(out.size()),
                           indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
        return;
    }
    // Textured quads given as two triangles (a b c, a c d) are drawn as four triangles around
    // their centre: SDL's software renderer takes a blitting shortcut for two-triangle quads
    // that can write outside the target.
    std::vector<int> plain;
    const std::vector<int>* in = &indices;
    if (indices.empty()) {
        plain.resize(vertices.size());
        for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<int>(i);
        in = &plain;
    }
    const std::vector<int>& ix = *in;
    size_t i = 0;
    while (i + 2 < ix.size()) {
        if (i + 5 < ix.size() && ix[i + 3] == ix[i] && ix[i + 4] == ix[i + 2]) {
            const SDL_Vertex* q[4] = {&out[static_cast<size_t>(ix[i])], &out[static_cast<size_t>(ix[i + 1])],
                                      &out[static_cast<size_t>(ix[i + 2])],
                                      &out[static_cast<size_t>(ix[i + 5])]};
            SDL_Vertex c{};
            int r = 0, g = 0, b = 0, a = 0;
            for (const SDL_Vertex* v : q) {
                c.position.x += v->position.x / 4;
                c.position.y += v->position.y / 4;
                c.tex_coord.x += v->tex_coord.x / 4;
                c.tex_coord.y += v->tex_coord.y / 4;
                r += v->color.r;
                g += v->color.g;
                b += v->color.b;
                a += v->color.a;
            }
            c.color = SDL_Color{static_cast<Uint8>(r / 4), static_cast<Uint8>(g / 4),
                                static_cast<Uint8>(b / 4), static_cast<Uint8>(a / 4)};
            int center = static_cast<int>(out.size());
            out.push_back(c);
            int v0 = ix[i], v1 = ix[i + 1], v2 = ix[i + 2], v3 = ix[i + 5];
            idx.insert(idx.end(), {center, v0, v1, center, v1, v2, center, v2, v3, center, v3, v0});
            i += 6;
        } else {
            idx.insert(idx.end(), {ix[i], ix[i + 1], ix[i + 2]});
            i += 3;
        }
    }
    SDL_RenderGeometry(m_sdl, texture, out.data(), static_cast<int>(out.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void Renderer::drawTexturedQuad(Texture* texture, const Rect& texRect, bool rotated, const Affine& world,
                                const Vec2& o, const Size& size, const Color4B& color, bool flipX,
                                bool flipY) {
    if (!texture || m_clipEmpty || color.a == 0) return;
    if (texture->isSolidWhite()) {
        drawSolidQuad(world, o, size, color);
        return;
    }
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    const float rw = rotated ? texRect.size.height : texRect.size.width;
    const float rh = rotated ? texRect.size.width : texRect.size.height;
    if (m_memory) {
        soft::Surface src = memoryOf(texture->surface());
        const float u0 = texRect.origin.x, v0 = texRect.origin.y, u1 = u0 + rw, v1 = v0 + rh;
        if (world.isAxisAligned() && !rotated) {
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
            t[0] = {u0, v0};
            t[1] = {u0, v1};
            t[2] = {u1, v1};
            t[3] = {u1, v0};
        }
        if (flipX) {
            std::swap(t[0], t[1]);
            std::swap(t[3], t[2]);
        }
        if (flipY) {
            std::swap(t[0], t[3]);
            std::swap(t[1], t[2]);
        }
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
        return;
    }
    SDL_Texture* st = texture->sdlTexture(m_sdl, m_generation);
    if (!st) return;
    const bool inside = texRect.origin.x >= 0 && texRect.origin.y >= 0 && texRect.origin.x + rw <= tw &&
                        texRect.origin.y + rh <= th;

    SDL_SetTextureColorMod(st, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(st, color.a);

    const bool rightAngled = (world.b == 0.0f && world.c == 0.0f) || (world.a == 0.0f && world.d == 0.0f);
    if (rightAngled && inside) {
        // Blits (scaled, mirrored, turned by right angles): exact and fast on every renderer.
        // SDL's software triangles lose right-angle turns of the picture, so they go here too.
        Vec2 ex(world.a * m_scale, -world.b * m_scale);  // picture x axis on screen (pixels per point)
        Vec2 dn(-world.c * m_scale, world.d * m_scale);  // picture "down" axis on screen
        float lx = ex.length(), ly = dn.length();
        if (lx <= 0.0f || ly <= 0.0f) return;
        bool mirrored = ex.x * dn.y - ex.y * dn.x < 0.0f;
        double angle = std::atan2(ex.y, ex.x) * 180.0 / static_cast<double>(kPi);
        Vec2 c = world.apply(Vec2(o.x + size.width / 2, o.y + size.height / 2));
        float cx = toPixelX(c.x), cy = toPixelY(c.y);
        float dw = size.width * lx, dh = size.height * ly;
        bool fx = flipX, fy = flipY != mirrored;
        SDL_Rect src{static_cast<int>(texRect.origin.x), static_cast<int>(texRect.origin.y),
                     static_cast<int>(rw), static_cast<int>(rh)};
        if (rotated) {
            // Stored turned clockwise: show it turned back, with the flips swapped over.
            std::swap(dw, dh);
            std::swap(fx, fy);
            angle -= 90.0;
        }
        SDL_FRect dst{cx - dw / 2, cy - dh / 2, dw, dh};
        int flags = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
        if (flags == 0 && std::fabs(angle) < 1e-3)
            SDL_RenderCopyF(m_sdl, st, &src, &dst);
        else
            SDL_RenderCopyExF(m_sdl, st, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flags));
        return;
    }

    // Corners of the upright picture: bottom-left, bottom-right, top-right, top-left.
    Vec2 uv[4];
    auto U = [&](float x) { return std::clamp(x / tw, 0.0f, 1.0f); };
    auto V = [&](float y) { return std::clamp(y / th, 0.0f, 1.0f); };
    const float x = texRect.origin.x, y = texRect.origin.y;
    if (!rotated) {
        float u0 = U(x), u1 = U(x + rw), v0 = V(y), v1 = V(y + rh);
        uv[0] = {u0, v1};
        uv[1] = {u1, v1};
        uv[2] = {u1, v0};
        uv[3] = {u0, v0};
    } else {
        // Stored turned 90 degrees clockwise: upright bottom-left sits at the stored top-left.
        float u0 = U(x), u1 = U(x + rw), v0 = V(y), v1 = V(y + rh);
        uv[0] = {u0, v0};
        uv[1] = {u0, v1};
        uv[2] = {u1, v1};
        uv[3] = {u1, v0};
    }
    if (flipX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[3], uv[2]);
    }
    if (flipY) {
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }
    Vec2 p[4] = {world.apply(o), world.apply(Vec2(o.x + size.width, o.y)),
                 world.apply(Vec2(o.x + size.width, o.y + size.height)),
                 world.apply(Vec2(o.x, o.y + size.height))};
    static thread_local std::vector<Vertex> quad(4);
    for (int i = 0; i < 4; ++i) quad[static_cast<size_t>(i)] = Vertex{p[i], color, uv[i]};
    static const std::vector<int> idx{0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(st, 255, 255, 255);
    SDL_SetTextureAlphaMod(st, 255);
    fillGeometry(st, quad, idx);
}

void Renderer::drawSolidQuad(const Affine& world, const Vec2& o, const Size& size, const Color4B& color) {
    if (m_clipEmpty || color.a == 0) return;
    if (m_memory) {
        if (world.isAxisAligned()) {
            Vec2 a = world.apply(o), b = world.apply(Vec2(o.x + size.width, o.y + size.height));
            float x0 = toPixelX(a.x), x1 = toPixelX(b.x), y0 = toPixelY(a.y), y1 = toPixelY(b.y);
            soft::fillRect(m_soft, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1),
                           color);
            return;
        }
        Vec2 p[4] = {world.apply(o), world.apply(Vec2(o.x + size.width, o.y)),
                     world.apply(Vec2(o.x + size.width, o.y + size.height)),
                     world.apply(Vec2(o.x, o.y + size.height))};
        std::vector<Vertex> v;
        for (const Vec2& q : p) v.push_back(Vertex{q, color, {0, 0}});
        memoryTriangles(nullptr, v, {0, 1, 2, 0, 2, 3});
        return;
    }
    if (world.isAxisAligned()) {
        Vec2 a = world.apply(o), b = world.apply(Vec2(o.x + size.width, o.y + size.height));
        float x0 = toPixelX(a.x), x1 = toPixelX(b.x), y0 = toPixelY(a.y), y1 = toPixelY(b.y);
        SDL_FRect r{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
        if (r.w <= 0.0f || r.h <= 0.0f) return;
        SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_sdl, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(m_sdl, &r);
        return;
    }
    Vec2 p[4] = {world.apply(o), world.apply(Vec2(o.x + size.width, o.y)),
                 world.apply(Vec2(o.x + size.width, o.y + size.height)),
                 world.apply(Vec2(o.x, o.y + size.height))};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = SDL_FPoint{toPixelX(p[i].x), toPixelY(p[i].y)};
        v[i].color = sdlColor(color);
        v[i].tex_coord = SDL_FPoint{0, 0};
    }
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_sdl, nullptr, v, 4, idx, 6);
}

void Renderer::appendLine(std::vector<Vertex>& v, std::vector<int>& idx, const Vec2& a, const Vec2& b,
                          float width, const Color4B& color, bool capStart, bool capEnd) {
    // Work in pixels so the width is exact, then store engine points.
    const float s = m_scale;
    Vec2 pa(a.x * s, a.y * s), pb(b.x * s, b.y * s);
    Vec2 d = pb - pa;
    float len = d.length();
    float hw = std::max(width, 1.0f) * 0.5f;
    auto push = [&](const Vec2& px) {
        v.push_back(Vertex{Vec2(px.x / s, px.y / s), color, {0, 0}});
        return static_cast<int>(v.size() - 1);
    };
    if (len > 0.0f) {
        Vec2 n(-d.y / len * hw, d.x / len * hw);
        int i0 = push(pa + n), i1 = push(pb + n), i2 = push(pb - n), i3 = push(pa - n);
        idx.insert(idx.end(), {i0, i1, i2, i0, i2, i3});
    }
    // Round ends (and joints of polylines) for lines thicker than a couple of pixels.
    if (hw > 1.0f) {
        const int seg = hw > 6.0f ? 12 : 8;
        auto disc = [&](const Vec2& c) {
            int center = push(c);
            int first = -1, prev = -1;
            for (int k = 0; k < seg; ++k) {
                float ang = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(seg);
                int cur = push(c + Vec2(std::cos(ang) * hw, std::sin(ang) * hw));
                if (prev >= 0)
                    idx.insert(idx.end(), {center, prev, cur});
                else
                    first = cur;
                prev = cur;
            }
            idx.insert(idx.end(), {center, prev, first});
        };
        if (capStart) disc(pa);
        if (capEnd) disc(pb);
    }
}

// Memory drawing of a thick segment: one quad and, for lines thicker than a couple of pixels,
// an octagon at each requested end (the same shapes the triangle lists describe).
static void memorySegment(soft::Target& t, float ax, float ay, float bx, float by, float width,
                          const Color4B& color, bool capStart, bool capEnd) {
    float dx = bx - ax, dy = by - ay, len = std::sqrt(dx * dx + dy * dy);
    float hw = std::max(width, 1.0f) * 0.5f;
    if (len > 0.0f) {
        float nx = -dy / len * hw, ny = dx / len * hw;
        const float xy[8] = {ax + nx, ay + ny, bx + nx, by + ny, bx - nx, by - ny, ax - nx, ay - ny};
        soft::convex(t, nullptr, xy, xy, 4, color);
    }
    if (hw <= 1.0f) return;
    auto cap = [&](float cx, float cy) {
        float xy[16];
        for (int k = 0; k < 8; ++k) {
            float a = 2.0f * kPi * static_cast<float>(k) / 8.0f;
            xy[k * 2] = cx + std::cos(a) * hw;
            xy[k * 2 + 1] = cy + std::sin(a) * hw;
        }
        soft::convex(t, nullptr, xy, xy, 8, color);
    };
    if (capStart) cap(ax, ay);
    if (capEnd) cap(bx, by);
}

void Renderer::drawLine(const Vec2& from, const Vec2& to, float width, const Color4B& color) {
    if (m_clipEmpty || color.a == 0) return;
    if (m_memory) {
        memorySegment(m_soft, toPixelX(from.x), toPixelY(from.y), toPixelX(to.x), toPixelY(to.y), width,
                      color, true, true);
        return;
    }
    std::vector<Vertex> v;
    std::vector<int> idx;
    appendLine(v, idx, from, to, width, color, true, true);
    geometry(nullptr, nullptr, v, idx);
}

void Renderer::drawPolyline(const std::vector<Vec2>& points, float width, const Color4B& color) {
    if (m_clipEmpty || color.a == 0 || points.empty()) return;
    if (m_memory) {
        if (points.size() == 1) {
            float x = toPixelX(points[0].x), y = toPixelY(points[0].y);
            memorySegment(m_soft, x, y, x, y, width, color, true, false);
        }
        for (size_t i = 1; i < points.size(); ++i)
            memorySegment(m_soft, toPixelX(points[i - 1].x), toPixelY(points[i - 1].y), toPixelX(points[i].x),
                          toPixelY(points[i].y), width, color, i == 1, true);
        return;
    }
    static thread_local std::vector<Vertex> v;
    static thread_local std::vector<int> idx;
    v.clear();
    idx.clear();
    if (points.size() == 1) {
        appendLine(v, idx, points[0], points[0], width, color, true, false);
    }
    for (size_t i = 1; i < points.size(); ++i)
        appendLine(v, idx, points[i - 1], points[i], width, color, i == 1, true);
    geometry(nullptr, nullptr, v, idx);
}

void Renderer::drawTriangles(Texture* texture, const std::vector<Vertex>& vertices,
                             const std::vector<int>& indices) {
    if (m_memory) {
        if (m_clipEmpty) return;
        soft::Surface src = memoryOf(texture && !texture->isSolidWhite() ? texture->surface() : nullptr);
        memoryTriangles(src.pixels ? &src : nullptr, vertices, indices);
        return;
    }
    SDL_Texture* st = nullptr;
    if (texture && !texture->isSolidWhite()) {
        st = texture->sdlTexture(m_sdl, m_generation);
        if (!st) return;
        SDL_SetTextureColorMod(st, 255, 255, 255);
        SDL_SetTextureAlphaMod(st, 255);
    }
    fillGeometry(st, vertices, indices);
}

void Renderer::drawTriangles(RenderTarget* target, const std::vector<Vertex>& vertices,
                             const std::vector<int>& indices) {
    if (m_memory) {
        if (!target || !target->m_surface || m_clipEmpty) return;
        soft::Surface src = memoryOf(target->m_surface);
        memoryTriangles(&src, vertices, indices);
        return;
    }
    if (!target || !target->m_texture) return;
    SDL_SetTextureColorMod(target->m_texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(target->m_texture, 255);
    fillGeometry(target->m_texture, vertices, indices);
}

void Renderer::drawTargetRegion(RenderTarget* target, const Rect& src, const Affine& m,
                                const Color4B& color) {
    if (!target || m_clipEmpty || color.a == 0) return;
    if (src.size.width <= 0 || src.size.height <= 0) return;
    if (m_memory) {
        if (!target->m_surface) return;
        soft::Surface img = memoryOf(target->m_surface);
        const float H = static_cast<float>(target->m_height);
        const float u0 = src.minX() * m_scale, u1 = src.maxX() * m_scale;
        const float vTop = H - src.maxY() * m_scale, vBottom = H - src.minY() * m_scale;
        if (m.isAxisAligned()) {
            Vec2 a = m.apply(src.origin), b = m.apply(Vec2(src.maxX(), src.maxY()));
            soft::blitRect(m_soft, img, u0, vTop, u1, vBottom, toPixelX(a.x), toPixelY(b.y), toPixelX(b.x),
                           toPixelY(a.y), color);
            return;
        }
        const float W = static_cast<float>(target->m_width) / m_scale, Hp = H / m_scale;
        Vec2 c[4] = {{src.minX(), src.minY()},
                     {src.maxX(), src.minY()},
                     {src.maxX(), src.maxY()},
                     {src.minX(), src.maxY()}};
        std::vector<Vertex> v;
        for (const Vec2& p : c) v.push_back(Vertex{m.apply(p), color, Vec2(p.x / W, 1.0f - p.y / Hp)});
        memoryTriangles(&img, v, {0, 1, 2, 0, 2, 3});
        return;
    }
    if (!target->m_texture) return;
    SDL_Texture* t = target->m_texture;
    if (!m.isAxisAligned()) {
        const float W = static_cast<float>(target->m_width) / m_scale,
                    H = static_cast<float>(target->m_height) / m_scale;
        Vec2 c[4] = {{src.minX(), src.minY()},
                     {src.maxX(), src.minY()},
                     {src.maxX(), src.maxY()},
                     {src.minX(), src.maxY()}};
        std::vector<Vertex> v;
        for (const Vec2& p : c) v.push_back(Vertex{m.apply(p), color, Vec2(p.x / W, 1.0f - p.y / H)});
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        fillGeometry(t, v, {0, 1, 2, 0, 2, 3});
        return;
    }
    SDL_Rect s{static_cast<int>(std::lround(src.minX() * m_scale)),
               static_cast<int>(std::lround(static_cast<float>(target->m_height) - src.maxY() * m_scale)),
               static_cast<int>(std::lround(src.size.width * m_scale)),
               static_cast<int>(std::lround(src.size.height * m_scale))};
    Vec2 a = m.apply(src.origin), b = m.apply(Vec2(src.maxX(), src.maxY()));
    float x0 = toPixelX(a.x), x1 = toPixelX(b.x), y0 = toPixelY(a.y), y1 = toPixelY(b.y);
    SDL_FRect d{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    if (d.w <= 0.0f || d.h <= 0.0f || s.w <= 0 || s.h <= 0) return;
    int flags = (x1 < x0 ? SDL_FLIP_HORIZONTAL : 0) | (y1 > y0 ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(t, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(t, color.a);
    if (flags)
        SDL_RenderCopyExF(m_sdl, t, &s, &d, 0.0, nullptr, static_cast<SDL_RendererFlip>(flags));
    else
        SDL_RenderCopyF(m_sdl, t, &s, &d);
}

void Renderer::applyScissor() {
    if (m_memory) {
        m_soft.clipX0 = 0;
        m_soft.clipY0 = 0;
        m_soft.clipX1 = m_soft.surface.width;
        m_soft.clipY1 = m_soft.surface.height;
        m_clipEmpty = false;
        if (m_scissors.empty()) return;
        const Rect& r = m_scissors.back();
        m_soft.clipX0 = std::max(0, static_cast<int>(std::lround(r.minX())));
        m_soft.clipY0 = std::max(0, static_cast<int>(std::lround(r.minY())));
        m_soft.clipX1 = std::min(m_soft.surface.width, static_cast<int>(std::lround(r.maxX())));
        m_soft.clipY1 = std::min(m_soft.surface.height, static_cast<int>(std::lround(r.maxY())));
        m_clipEmpty = m_soft.clipX1 <= m_soft.clipX0 || m_soft.clipY1 <= m_soft.clipY0;
        return;
    }
    if (m_scissors.empty()) {
        SDL_RenderSetClipRect(m_sdl, nullptr);
        m_clipEmpty = false;
        return;
    }
    const Rect& r = m_scissors.back();
    int x0 = static_cast<int>(std::lround(r.minX())), y0 = static_cast<int>(std::lround(r.minY()));
    int x1 = static_cast<int>(std::lround(r.maxX())), y1 = static_cast<int>(std::lround(r.maxY()));
    if (x1 <= x0 || y1 <= y0) {
        m_clipEmpty = true;
        return;
    }
    m_clipEmpty = false;
    SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(m_sdl, &clip);
}

void Renderer::pushScissor(const Rect& worldRect) {
    // Engine points (bottom-left origin) to pixels (top-left origin).
    Rect px(worldRect.origin.x * m_scale, static_cast<float>(m_pixelHeight) - worldRect.maxY() * m_scale,
            worldRect.size.width * m_scale, worldRect.size.height * m_scale);
    if (!m_scissors.empty()) px = px.intersection(m_scissors.back());
    m_scissors.push_back(px);
    applyScissor();
}

void Renderer::popScissor() {
    if (!m_scissors.empty()) m_scissors.pop_back();
    applyScissor();
}

RenderTarget* Renderer::createTarget() {
    auto* t = new RenderTarget();
    if (m_memory) {
        t->m_surface =
            SDL_CreateRGBSurfaceWithFormat(0, m_pixelWidth, m_pixelHeight, 32, SDL_PIXELFORMAT_RGBA32);
        if (!t->m_surface) {
            delete t;
            return nullptr;
        }
        t->m_width = m_pixelWidth;
        t->m_height = m_pixelHeight;
        return t;
    }
    t->m_texture = SDL_CreateTexture(m_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, m_pixelWidth,
                                     m_pixelHeight);
    if (!t->m_texture) {
        delete t;
        return nullptr;
    }
    SDL_SetTextureBlendMode(t->m_texture, SDL_BLENDMODE_BLEND);
    t->m_width = m_pixelWidth;
    t->m_height = m_pixelHeight;
    return t;
}

void Renderer::beginTarget(RenderTarget* target, const Color4B& clearColor) {
    if (!target) return;
    m_savedScissors = m_scissors;
    m_savedClipEmpty = m_clipEmpty;
    m_currentTarget = target;
    if (m_memory) {
        m_softStack.push_back(m_soft);
        m_soft.surface = memoryOf(target->m_surface);
        m_scissors.clear();
        applyScissor();
        soft::fillRect(m_soft, 0, 0, static_cast<float>(target->m_width),
                       static_cast<float>(target->m_height),
                       Color4B(clearColor.r, clearColor.g, clearColor.b, 255));
        return;
    }
    SDL_SetRenderTarget(m_sdl, target->m_texture);
    m_scissors.clear();
    applyScissor();
    SDL_SetRenderDrawColor(m_sdl, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(m_sdl);
}

void Renderer::endTarget() {
    if (!m_currentTarget) return;
    if (m_memory) {
        m_currentTarget = nullptr;
        if (!m_softStack.empty()) {
            m_soft = m_softStack.back();
            m_softStack.pop_back();
        }
        m_scissors = m_savedScissors;
        applyScissor();
        m_clipEmpty = m_clipEmpty || m_savedClipEmpty;
        return;
    }
    SDL_SetRenderTarget(m_sdl, nullptr);
    m_currentTarget = nullptr;
    m_scissors = m_savedScissors;
    applyScissor();
    m_clipEmpty = m_clipEmpty || m_savedClipEmpty;
}

SDL_Surface* Renderer::readPixels() {
    if (m_memory) return SDL_ConvertSurfaceFormat(m_memory, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, m_pixelWidth, m_pixelHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_RenderSetClipRect(m_sdl, nullptr);
    int rc = SDL_RenderReadPixels(m_sdl, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
    applyScissor();
    if (rc != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool Renderer::saveScreenshot(const std::string& path) {
    SDL_Surface* s = readPixels();
    if (!s) return false;
    // The picture is opaque; drop any alpha left by the clear colour.
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace eng
