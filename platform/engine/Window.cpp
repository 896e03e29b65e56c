/*
 * Puts engine frames on screen through SDL. open() brings up the video subsystem, window, renderer
 * and streaming texture in that order, and close() takes them down in reverse. present() compares
 * a frame with the copy kept in m_shown; when it differs, or m_stale is set, compose() uploads and
 * draws it and show() presents it. One letterbox calculation serves both drawing, in renderer
 * pixels, and mouse mapping, in window points, so the two agree. Resizing, full screen switches
 * and a new frame size set m_stale, so the next present() draws even an equal frame.
 */
#include "platform/engine/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace eng {

Letterbox Letterbox::fit(int frameWidth, int frameHeight, int areaWidth, int areaHeight) {
    Letterbox box;
    box.frameWidth = frameWidth;
    box.frameHeight = frameHeight;
    // Without a size on either side the picture stays 0x0, which toFrame() checks for; it also
    // keeps the divisions below away from zero.
    if (frameWidth <= 0 || frameHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return box;
    // The smaller ratio lets the whole frame fit. A 1024x768 frame in a 1920x1080 area gives
    // min(1.875, 1.40625), so the picture is 1440x1080 at x = 240, y = 0.
    const double scale =
        std::min(static_cast<double>(areaWidth) / frameWidth, static_cast<double>(areaHeight) / frameHeight);
    // Rounding must neither pass the area nor lose a very thin picture: a 1000x1 frame in a
    // 100x100 area scales by 0.1 to a height of 0, which is raised to 1.
    box.width = std::clamp(static_cast<int>(std::lround(frameWidth * scale)), 1, areaWidth);
    box.height = std::clamp(static_cast<int>(std::lround(frameHeight * scale)), 1, areaHeight);
    // Integer halving: when the leftover space is odd, the right or bottom bar is the one pixel
    // wider.
    box.x = (areaWidth - box.width) / 2;
    box.y = (areaHeight - box.height) / 2;
    return box;
}

Vec2 Letterbox::toFrame(const Vec2& p) const {
    // An empty box cannot be divided by; (-1, -1) lies outside the frame, like a point on the
    // bars.
    if (width <= 0 || height <= 0) return Vec2(-1, -1);
    // With the 1024-wide frame shown 1440 wide at x = 240, area x 960 gives (960 - 240) * 1024 /
    // 1440 = 512, the middle of the frame.
    return Vec2((p.x - static_cast<float>(x)) * static_cast<float>(frameWidth) / static_cast<float>(width),
                (p.y - static_cast<float>(y)) * static_cast<float>(frameHeight) / static_cast<float>(height));
}

namespace {

// Whether SDL_VIDEODRIVER (a comma-separated list) names `driver`.
bool driverAskedFor(const char* driver) {
    // SDL answers this hint from the environment variable when the program has not set it.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!asked || !driver) return false;
    std::string list(asked);
    size_t start = 0;
    // Each turn compares one whole item, ignoring case. The last item ends at list.size(), so
    // start then moves past the end and the loop stops.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        if (SDL_strcasecmp(list.substr(start, end - start).c_str(), driver) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Names the displays for error messages. A variable that is set but empty counts as not set.
std::string displayName() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string text;
    if (x && *x) text += std::string("DISPLAY=\"") + x + "\"";
    if (wayland && *wayland)
        text += std::string(text.empty() ? "" : ", ") + "WAYLAND_DISPLAY=\"" + wayland + "\"";
    return text.empty() ? "no DISPLAY set" : text;
}

// The OpenGL renderer's name when the renderer draws through an OpenGL that rasterizes on the
// processor, empty otherwise.
std::string SoftwareGlRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // Comparing only the first six letters takes in SDL's "opengles2" renderer as well as
    // "opengl".
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    // The function is fetched through SDL, so nothing here links against OpenGL. It answers for
    // the current context, so this must run right after the renderer is created.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return {};
    const std::string text(reinterpret_cast<const char*>(name));
    // The name carries version and processor details around the driver's own name, so a part of
    // the text is looked for instead of an exact match.
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (text.find(soft) != std::string::npos) return text;
    return {};
}

}  // namespace

Window::~Window() {
    close();
}

bool Window::open(const std::string& title, int width, int height, int frameWidth, int frameHeight,
                  bool software) {
    // Opening again starts from nothing. close() leaves m_error alone, so the failure paths below
    // can set the message first and then clean up.
    close();
    m_error.clear();
    if (width <= 0 || height <= 0 || frameWidth <= 0 || frameHeight <= 0) {
        m_error = "the window and the frame need a size";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_error = std::string("no video device (") + displayName() + "): " + SDL_GetError();
        return false;
    }
    // SDL counts the users of a subsystem; this flag makes close() give back exactly the one start
    // made here.
    m_videoStarted = true;
    // When no display can be reached SDL quietly falls back to a driver that draws nowhere; the
    // program would then run unseen. Those drivers are only taken when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0) &&
        !driverAskedFor(driver)) {
        // The message is put together before close(), which shuts down the video subsystem that
        // the driver's name comes from.
        m_error = "no display can be reached (" + displayName() + "); SDL offers only its invisible \"" +
                  driver + "\" video driver";
        close();
        return false;
    }
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!m_window) {
        m_error = std::string("SDL cannot make a window: ") + SDL_GetError();
        close();
        return false;
    }
    // -1 lets SDL pick the first driver that can do it. A failure is no error yet, as the software
    // renderer is tried further down.
    if (!software) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    // An OpenGL that rasterizes on the processor (Mesa's llvmpipe under Xvfb or without a GPU
    // driver) costs several times what SDL's own software renderer does for one upload and copy a
    // frame; SDL's window surface then goes straight to X as well, not through that OpenGL.
    if (m_renderer && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        // Reached only when no render driver was asked for by hint, so an explicit choice is kept
        // even when it is slow.
        m_softwareGl = SoftwareGlRenderer(m_renderer);
        if (!m_softwareGl.empty()) {
            // SDL allows one renderer per window, so this one has to go before the software
            // renderer can be created.
            SDL_DestroyRenderer(m_renderer);
            m_renderer = nullptr;
            // Set before the software renderer first uses the window surface. Default priority
            // gives way to a value the user has already set.
            SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        }
    }
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        m_error = std::string("SDL cannot draw into the window: ") + SDL_GetError();
        close();
        return false;
    }
    if (!setFrameSize(frameWidth, frameHeight)) {
        close();
        return false;
    }
    return true;
}

bool Window::setFrameSize(int frameWidth, int frameHeight) {
    if (!m_renderer || frameWidth <= 0 || frameHeight <= 0) return false;
    // The new texture is made before the old one is destroyed, so a refusal leaves the previous
    // size and texture working.
    SDL_Texture* texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                             frameWidth, frameHeight);
    if (!texture) {
        m_error = std::string("SDL cannot make the frame's texture: ") + SDL_GetError();
        return false;
    }
    if (m_texture) SDL_DestroyTexture(m_texture);
    m_texture = texture;
    // The frame is opaque: copied as it is, smoothed when the window scales it.
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeLinear);
    m_frameWidth = frameWidth;
    m_frameHeight = frameHeight;
    // The kept copy belongs to the old texture and perhaps another size, so it cannot vouch for
    // what the new one holds.
    m_shown.clear();
    m_stale = true;
    return true;
}

Letterbox Window::pixelPlacement() const {
    int ow = 0, oh = 0;
    if (m_renderer) SDL_GetRendererOutputSize(m_renderer, &ow, &oh);
    return Letterbox::fit(m_frameWidth, m_frameHeight, ow, oh);
}

// The texture belongs to the renderer and the renderer to the window, hence the order. Clearing
// the pointers and the flag lets a second call, such as the destructor's, find nothing to do.
void Window::close() {
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    m_texture = nullptr;
    m_renderer = nullptr;
    m_window = nullptr;
    m_shown.clear();
    m_stale = true;
    if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_videoStarted = false;
}

bool Window::compose(const SDL_Surface* frame) {
    if (!m_texture || !frame || frame->w != m_frameWidth || frame->h != m_frameHeight ||
        frame->format->format != SDL_PIXELFORMAT_RGBA32)
        return false;
    if (SDL_UpdateTexture(m_texture, nullptr, frame->pixels, frame->pitch) != 0) return false;
    // m_shown holds rows without gaps at four bytes a pixel, while the surface's pitch may be
    // longer than a row, so the copy goes row by row.
    const size_t row = static_cast<size_t>(m_frameWidth) * 4;
    m_shown.resize(static_cast<size_t>(m_frameWidth) * m_frameHeight);
    for (int y = 0; y < m_frameHeight; ++y)
        std::memcpy(&m_shown[static_cast<size_t>(y) * m_frameWidth],
                    static_cast<const uint8_t*>(frame->pixels) + static_cast<size_t>(y) * frame->pitch, row);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(m_renderer, &ow, &oh);
    Letterbox box = Letterbox::fit(m_frameWidth, m_frameHeight, ow, oh);
    // The frame covers only the box, so clearing to black is what paints the bars and removes the
    // previous picture there.
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_Rect dst{box.x, box.y, box.width, box.height};
    return SDL_RenderCopy(m_renderer, m_texture, nullptr, &dst) == 0;
}

void Window::show() {
    if (m_renderer) SDL_RenderPresent(m_renderer);
}

namespace {

// Compares row by row and stops at the first difference. The size check comes first, so an m_shown
// emptied by setFrameSize() or close() does not match a real frame and is not indexed.
bool SamePixels(const SDL_Surface* frame, const std::vector<uint32_t>& shown, int width, int height) {
    if (!frame || frame->w != width || frame->h != height ||
        shown.size() != static_cast<size_t>(width) * height)
        return false;
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        if (std::memcmp(&shown[static_cast<size_t>(y) * width],
                        static_cast<const uint8_t*>(frame->pixels) + static_cast<size_t>(y) * frame->pitch,
                        row) != 0)
            return false;
    return true;
}

}  // namespace

bool Window::present(const SDL_Surface* frame) {
    // m_stale is tested first, which spares the comparison when a redraw is due anyway.
    if (!m_stale && SamePixels(frame, m_shown, m_frameWidth, m_frameHeight)) {
        ++m_unchanged;
        return true;
    }
    bool ok = compose(frame);
    show();
    // compose() fills m_shown before the draw that may still fail. Keeping m_stale set then makes
    // the next call draw again instead of taking the copy for what is on screen.
    m_stale = !ok;
    if (ok) ++m_presented;
    return ok;
}

// Call this between compose() and show(): SDL does not promise the back buffer's contents after it
// has been presented.
SDL_Surface* Window::readPixels() const {
    if (!m_renderer) return nullptr;
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

// Mouse positions come in window points, so the box is worked out from the window size;
// pixelPlacement() uses the renderer's output size, which can differ.
Letterbox Window::placement() const {
    int w = 0, h = 0;
    if (m_window) SDL_GetWindowSize(m_window, &w, &h);
    return Letterbox::fit(m_frameWidth, m_frameHeight, w, h);
}

void Window::resize(int width, int height) {
    if (m_window) SDL_SetWindowSize(m_window, width, height);
    m_stale = true;
}

bool Window::setFullscreen(bool on) {
    if (!m_window) return false;
    // Set before the switch is tried, so a refused switch costs at most one extra redraw.
    m_stale = true;
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        m_error =
            std::string("SDL cannot ") + (on ? "go full screen: " : "leave full screen: ") + SDL_GetError();
        return false;
    }
    return true;
}

// The desktop full screen flag includes the bit of plain full screen, so all its bits are
// compared; a test for non-zero would accept both modes.
bool Window::isFullscreen() const {
    return m_window &&
           (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

std::string Window::rendererName() const {
    SDL_RendererInfo info;
    if (!m_renderer || SDL_GetRendererInfo(m_renderer, &info) != 0) return {};
    return info.name;
}

}  // namespace eng
