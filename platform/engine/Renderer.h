// Drawing on SDL2's renderer: textured, tinted and faded quads, solid quads, thick lines and
// triangle lists, with a scissor stack and off-screen targets. Coordinates given to the
// renderer are engine points (origin bottom left, y up); it maps them to pixels.
#pragma once

#include "platform/engine/SoftRaster.h"
#include "platform/engine/Types.h"

#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class Texture;

struct Vertex {
    Vec2 position;  // engine points
    Color4B color;
    Vec2 uv;  // 0..1 of the texture
};

// An off-screen picture the size of the window that scenes can be drawn into (transitions).
class RenderTarget {
public:
    ~RenderTarget();
    SDL_Texture* sdlTexture() const { return m_texture; }

private:
    friend class Renderer;
    SDL_Texture* m_texture = nullptr;
    SDL_Surface* m_surface = nullptr;  // memory drawing
    int m_width = 0, m_height = 0;
};

class Renderer {
public:
    // Wraps an SDL renderer (not owned) whose output is pixelWidth x pixelHeight pixels;
    // one engine point is `contentScale` pixels. With `memorySurface` (RGBA32, not owned) every
    // frame is drawn straight into that surface by the engine's own rasterizer.
    Renderer(SDL_Renderer* sdl, int pixelWidth, int pixelHeight, float contentScale,
             SDL_Surface* memorySurface = nullptr);
    bool drawsToMemory() const { return m_memory != nullptr; }
    ~Renderer();

    SDL_Renderer* sdl() const { return m_sdl; }
    unsigned generation() const { return m_generation; }
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }
    float contentScale() const { return m_scale; }

    void clear(const Color4B& color);
    void present();

    // A quad of `size` points in node space placed by `world`, showing texture area
    // `texRect` (pixels, top-left origin). rotated: the area is stored turned 90 degrees
    // clockwise. flipX/flipY mirror the picture inside the quad.
    void drawTexturedQuad(Texture* texture, const Rect& texRect, bool rotated, const Affine& world,
                          const Vec2& quadOrigin, const Size& size, const Color4B& color, bool flipX = false,
                          bool flipY = false);
    // A solid quad of `size` points at `origin` in node space.
    void drawSolidQuad(const Affine& world, const Vec2& origin, const Size& size, const Color4B& color);
    // A segment between world points, `width` pixels thick, with round ends.
    void drawLine(const Vec2& from, const Vec2& to, float width, const Color4B& color);
    // Consecutive segments; joints are rounded.
    void drawPolyline(const std::vector<Vec2>& points, float width, const Color4B& color);
    // Triangles in world points; texture may be null (plain colours).
    void drawTriangles(Texture* texture, const std::vector<Vertex>& vertices,
                       const std::vector<int>& indices);
    void drawTriangles(RenderTarget* target, const std::vector<Vertex>& vertices,
                       const std::vector<int>& indices);

    // The part `src` (engine points) of an off-screen picture, its corners mapped by `m`,
    // tinted and faded by `color`.
    void drawTargetRegion(RenderTarget* target, const Rect& src, const Affine& m, const Color4B& color);

    // Scissor: only pixels inside the rectangle (engine points, bottom-left origin) are drawn.
    // Nested calls intersect with the enclosing rectangle.
    void pushScissor(const Rect& worldRect);
    void popScissor();
    bool hasScissor() const { return !m_scissors.empty(); }

    // Off-screen drawing.
    RenderTarget* createTarget();
    void beginTarget(RenderTarget* target, const Color4B& clearColor);
    void endTarget();

    // Copy of the picture drawn so far (current output), as an RGBA surface; caller frees it.
    SDL_Surface* readPixels();
    // Writes the current picture as PNG; false on failure.
    bool saveScreenshot(const std::string& path);

    // Engine point to pixel (top-left origin).
    float toPixelX(float x) const { return x * m_scale; }
    float toPixelY(float y) const { return static_cast<float>(m_pixelHeight) - y * m_scale; }

private:
    void applyScissor();
    void fillGeometry(SDL_Texture* texture, const std::vector<Vertex>& vertices,
                      const std::vector<int>& indices);
    void geometry(SDL_Texture* texture, const soft::Surface* memorySource,
                  const std::vector<Vertex>& vertices, const std::vector<int>& indices);
    void memoryTriangles(const soft::Surface* source, const std::vector<Vertex>& vertices,
                         const std::vector<int>& indices);
    void appendLine(std::vector<Vertex>& v, std::vector<int>& idx, const Vec2& a, const Vec2& b, float width,
                    const Color4B& color, bool capStart, bool capEnd);

    SDL_Renderer* m_sdl;
    int m_pixelWidth, m_pixelHeight;
    float m_scale;
    unsigned m_generation;
    std::vector<Rect> m_scissors;       // in pixels, top-left origin
    std::vector<Rect> m_savedScissors;  // outer stack while drawing into a target
    RenderTarget* m_currentTarget = nullptr;
    bool m_clipEmpty = false;         // the scissor leaves nothing to draw
    SDL_Surface* m_memory = nullptr;  // memory drawing: the window's picture
    soft::Target m_soft;              // memory drawing: where pixels go now
    std::vector<soft::Target> m_softStack;
    bool m_savedClipEmpty = false;
};

}  // namespace eng
