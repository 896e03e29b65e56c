// Drawing into the frame: textured, tinted and faded quads, solid quads, thick lines and
// triangle lists, with a scissor stack and off-screen targets. Every pixel is written by the
// engine's own rasterizer (SoftRaster) into a frame in memory; a window only shows that frame
// (Window), so a headless frame and the window's picture are the same pixels. Coordinates given
// to the renderer are engine points (origin bottom left, y up); it maps them to pixels.
#pragma once

#include "platform/engine/SoftRaster.h"
#include "platform/engine/Types.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace eng {

class Texture;

struct Vertex {
    Vec2 position;  // engine points
    Color4B color;
    Vec2 uv;  // 0..1 of the texture
};

// An off-screen picture the size of the frame that scenes can be drawn into (transitions).
class RenderTarget {
public:
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    friend class Renderer;
    std::vector<uint32_t> m_pixels;  // RGBA, R in the lowest byte, rows top first
    int m_width = 0, m_height = 0;
    soft::Surface surface();
};

class Renderer {
public:
    // A frame of pixelWidth x pixelHeight RGBA pixels; one engine point is `contentScale`
    // pixels. Null when the frame cannot be allocated.
    static std::unique_ptr<Renderer> create(int pixelWidth, int pixelHeight, float contentScale);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }
    float contentScale() const { return m_scale; }
    // The frame (RGBA32), owned by the renderer.
    SDL_Surface* frame() const { return m_frame; }

    void clear(const Color4B& color);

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

    // Off-screen drawing. Targets nest (a transition drawn inside another's picture): each end
    // returns to where the matching begin left off.
    RenderTarget* createTarget();
    void beginTarget(RenderTarget* target, const Color4B& clearColor);
    void endTarget();

    // Copy of the frame as an RGBA surface; caller frees it.
    SDL_Surface* readPixels();
    // Writes the frame as PNG; false on failure.
    bool saveScreenshot(const std::string& path);

    // Engine point to pixel (top-left origin).
    float toPixelX(float x) const { return x * m_scale; }
    float toPixelY(float y) const { return static_cast<float>(m_pixelHeight) - y * m_scale; }

private:
    Renderer(SDL_Surface* frame, float contentScale);
    void applyScissor();
    void triangles(const soft::Surface* source, const std::vector<Vertex>& vertices,
                   const std::vector<int>& indices);

    SDL_Surface* m_frame;  // owned
    int m_pixelWidth, m_pixelHeight;
    float m_scale;
    std::vector<Rect> m_scissors;  // in pixels, top-left origin
    bool m_clipEmpty = false;      // the scissor leaves nothing to draw
    soft::Target m_soft;           // where pixels go now: the frame or a target
    // What each open beginTarget interrupted, innermost last.
    struct Outer {
        soft::Target soft;
        std::vector<Rect> scissors;
        bool clipEmpty;
    };
    std::vector<Outer> m_outer;
};

}  // namespace eng
