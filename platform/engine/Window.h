// A resizable desktop window that shows the engine's frames. Each finished frame is uploaded as
// one streaming texture and scaled into the window by SDL (its GPU renderer when there is one),
// letterboxed: as large as fits, its aspect kept, centred between black bars. Mouse positions map
// back through the same box. A frame equal to the one on screen is neither uploaded nor presented
// again, unless the window's picture was lost meanwhile (exposed, resized, full screen).
#pragma once

#include "platform/engine/Types.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace eng {

// Where a frame of frameWidth x frameHeight pixels sits in an area of areaWidth x areaHeight.
struct Letterbox {
    int x = 0, y = 0, width = 0, height = 0;  // the frame's picture in the area
    int frameWidth = 0, frameHeight = 0;

    static Letterbox fit(int frameWidth, int frameHeight, int areaWidth, int areaHeight);
    // A point of the area to a frame pixel (top-left origin); points on the bars map outside
    // the frame.
    Vec2 toFrame(const Vec2& areaPoint) const;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens a window of width x height points for frames of frameWidth x frameHeight pixels.
    // `software` scales with SDL's software renderer instead of the GPU. False when there is no
    // display to show it on (SDL would otherwise fall back to its invisible offscreen driver,
    // unless that driver was asked for by name) or SDL cannot make the window; error() says why.
    bool open(const std::string& title, int width, int height, int frameWidth, int frameHeight,
              bool software = false);
    void close();
    bool isOpen() const { return m_window != nullptr; }
    const std::string& error() const { return m_error; }

    // Uploads the frame (RGBA32, the size given to open) and draws it letterboxed into the
    // window's back buffer; show() then puts it on screen. present() does both, unless the frame
    // is the one on screen and the screen still shows it.
    bool compose(const SDL_Surface* frame);
    void show();
    bool present(const SDL_Surface* frame);
    // The window's picture must be drawn again at the next present (exposed, resized).
    void invalidate() { m_stale = true; }
    // Frames present() put on screen, and frames it left out because the screen showed them.
    unsigned long presentedFrames() const { return m_presented; }
    unsigned long unchangedFrames() const { return m_unchanged; }

    // The window's back buffer (what show() puts on screen), as an RGBA surface of the
    // renderer's output size; caller frees it. Null on failure.
    SDL_Surface* readPixels() const;

    // Frames of another size from now on (a new streaming texture); false when SDL refuses.
    bool setFrameSize(int frameWidth, int frameHeight);
    // The size the picture has on screen, in the renderer's pixels: the frame letterboxed into the
    // window's drawing area.
    Letterbox pixelPlacement() const;
    // Where the frame sits in the window's points (mouse coordinates).
    Letterbox placement() const;
    // A mouse position (window points) to a frame pixel.
    Vec2 toFrame(const Vec2& windowPoint) const { return placement().toFrame(windowPoint); }
    // Resizes the window (points), as the player dragging its border would.
    void resize(int width, int height);
    // Full screen at the desktop's own resolution, the frame letterboxed in it, or back to the
    // window's last size. False when SDL refuses; error() says why.
    bool setFullscreen(bool on);
    bool toggleFullscreen() { return setFullscreen(!isFullscreen()); }
    bool isFullscreen() const;

    SDL_Window* sdlWindow() const { return m_window; }
    // The name of SDL's renderer in use ("software", "opengl", ...).
    std::string rendererName() const;
    // When SDL's OpenGL renderer was passed over because that OpenGL rasterizes on the processor:
    // its renderer's name ("llvmpipe (LLVM 15.0.6, 256 bits)"); empty otherwise.
    const std::string& softwareGlPassedOver() const { return m_softwareGl; }

private:
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_frameWidth = 0, m_frameHeight = 0;
    bool m_videoStarted = false;
    std::string m_softwareGl;
    std::vector<uint32_t> m_shown;  // the frame last uploaded, rows packed
    bool m_stale = true;            // the screen does not show m_shown
    unsigned long m_presented = 0, m_unchanged = 0;
    std::string m_error;
};

}  // namespace eng
