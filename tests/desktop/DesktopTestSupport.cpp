// The parts of the desktop tests' support that need SDL_image and Xlib, kept out of the header so
// that Xlib's macros stay out of the tests.
#include "tests/desktop/DesktopTestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace desktoptest {

// Both failure paths return the Image as it was made, with no size set and no pixels, so a caller
// has to check the dimensions before it reads a pixel.
Image LoadPng(const std::string& path) {
    Image image;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return image;
    // The conversion fixes the order of the bytes in memory as red, green, blue, alpha, whatever
    // format the PNG was stored in, which is what lets the loop pick channels by byte offset.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(rgba->w) * rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are found by pitch and not by width * 4, since SDL may pad the end of a row.
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            image.pixels[static_cast<size_t>(y) * rgba->w + x] = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2],
                                                                  row[x * 4 + 3]};
    }
    SDL_FreeSurface(rgba);
    return image;
}

// Returns false for an empty image, a surface that can't be made or a failed write. The surface is
// freed on both outcomes of the write.
bool SavePng(const Image& image, const std::string& path) {
    if (image.empty()) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < image.height; ++y) {
        uint8_t* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < image.width; ++x) {
            const Rgba& p = image.at(x, y);
            row[x * 4] = p.r;
            row[x * 4 + 1] = p.g;
            row[x * 4 + 2] = p.b;
            row[x * 4 + 3] = p.a;
        }
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

namespace {

// Each byte is widened before its shift, because a byte of 0x80 or more shifted by 24 would not
// fit a signed int.
uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The value of the bits of `mask` in `pixel`, and the width of the mask.
uint32_t Channel(uint32_t pixel, uint32_t mask, int* bits) {
    // With pixel 0x00123456 and mask 0x0000ff00 the loop stops at shift 8 with the mask down to
    // 0xff, so the result is 0x34 and the width 8. A zero mask gives value 0 and width 0.
    int shift = 0;
    while (mask && !(mask & 1u)) mask >>= 1, ++shift;
    *bits = 0;
    for (uint32_t m = mask; m & 1u; m >>= 1) ++*bits;
    return (pixel >> shift) & mask;
}

}  // namespace

// On failure the result is an empty Image and the reason, led by the path, goes into `why`, which
// may be null.
Image ReadXwd(const std::string& path, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = path + ": " + reason;
        return Image();
    };
    const std::string data = ReadText(path);
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    // The header: 25 big-endian 32-bit fields, then the window's name up to header_size.
    if (data.size() < 100) return fail("too short for a window dump");
    // The highest field read is 19, which ends at byte 80, inside the 100 bytes checked just
    // above.
    auto field = [&](int i) { return BigEndian32(bytes + i * 4); };
    const uint32_t headerSize = field(0), version = field(1), format = field(2), width = field(4),
                   height = field(5), byteOrder = field(7), bitsPerPixel = field(11),
                   bytesPerLine = field(12), visualClass = field(13), redMask = field(14),
                   greenMask = field(15), blueMask = field(16), colours = field(19);
    if (version != 7 || format != 2) return fail("not a version 7 ZPixmap dump");
    if (visualClass != 4 && visualClass != 5) return fail("not a TrueColor or DirectColor visual");
    if (bitsPerPixel != 32 && bitsPerPixel != 24) return fail("not 24 or 32 bits a pixel");
    const size_t colourTable = headerSize;
    // The colour table sits between the header and the pixels, 12 bytes an entry: a header of 107
    // bytes and 256 colours put the first pixel at 107 + 3072 = 3179.
    const size_t pixelsAt = colourTable + static_cast<size_t>(colours) * 12;
    // A zero side, or one above 16384, is refused with the same reason as a truncated file. This
    // comes before the pixel buffer is sized from these numbers.
    if (width == 0 || height == 0 || width > 16384 || height > 16384 ||
        data.size() < pixelsAt + static_cast<size_t>(bytesPerLine) * height)
        return fail("the picture is cut short");
    // DirectColor looks each channel up in the colour table (entries: pixel, red, green, blue as
    // 16-bit values, flags, pad).
    auto lookup = [&](uint32_t index, int channel, uint32_t value, int bits) -> uint8_t {
        // An index beyond the table falls through to the plain scaling below, as every TrueColor
        // value does.
        if (visualClass == 5 && index < colours) {
            const uint8_t* entry = bytes + colourTable + index * 12 + 4 + channel * 2;
            return entry[0];  // the high byte of the 16-bit value
        }
        // Scales a channel to 8 bits by shifting: 10-bit 1023 becomes 255, while 5-bit 31 becomes
        // 248, so full intensity in a narrow channel stays a little under 255.
        return static_cast<uint8_t>(bits >= 8 ? value >> (bits - 8) : value << (8 - bits));
    };
    Image image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(static_cast<size_t>(width) * height);
    const size_t step = bitsPerPixel / 8;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = bytes + pixelsAt + static_cast<size_t>(y) * bytesPerLine;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + x * step;
            uint32_t pixel = 0;
            // Byte order 0 means the least significant byte comes first: 56 34 12 00 gives
            // 0x00123456, and so does 00 12 34 56 under the other order.
            for (size_t i = 0; i < step; ++i)
                pixel |= uint32_t{p[byteOrder == 0 ? i : step - 1 - i]} << (8 * i);
            int rb = 0, gb = 0, bb = 0;
            const uint32_t r = Channel(pixel, redMask, &rb), g = Channel(pixel, greenMask, &gb),
                           b = Channel(pixel, blueMask, &bb);
            image.pixels[static_cast<size_t>(y) * width + x] = {lookup(r, 0, r, rb), lookup(g, 1, g, gb),
                                                                lookup(b, 2, b, bb), 255};
        }
    }
    return image;
}

// A display that can't be opened leaves m_display null, which Wait reports as false and the
// destructor skips.
WindowFrames::WindowFrames(const std::string& display, unsigned long window) : m_window(window) {
    m_display = XOpenDisplay(display.c_str());
    if (!m_display) return;
    m_protocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
    m_ping = XInternAtom(m_display, "_NET_WM_PING", False);
    // The answer goes to the root window, for the clients that listen to its substructure.
    XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    // Waits until the server has handled the event selection, so the answer to the first ping
    // can't arrive before it is in force.
    XSync(m_display, False);
}

WindowFrames::~WindowFrames() {
    if (m_display) XCloseDisplay(m_display);
}

// Sends one ping at a time and goes on only when it is answered, so the client has to get round to
// its events `frames` separate times. The limit covers the whole call, not each ping.
bool WindowFrames::Wait(int frames, std::chrono::milliseconds limit) {
    if (!m_display) return false;
    const auto end = std::chrono::steady_clock::now() + limit;
    for (int i = 0; i < frames; ++i) {
        // The serial keeps rising across calls, so a late answer to a ping that timed out can't be
        // taken for the current one.
        const long serial = ++m_serial;
        XEvent ping;
        std::memset(&ping, 0, sizeof ping);
        ping.xclient.type = ClientMessage;
        ping.xclient.window = m_window;
        ping.xclient.message_type = m_protocols;
        ping.xclient.format = 32;
        ping.xclient.data.l[0] = static_cast<long>(m_ping);
        ping.xclient.data.l[1] = serial;  // the time stamp field, echoed back
        ping.xclient.data.l[2] = static_cast<long>(m_window);
        if (!XSendEvent(m_display, m_window, False, NoEventMask, &ping)) return false;
        XFlush(m_display);
        bool answered = false;
        while (!answered) {
            // Xlib may already have read the answer into its own queue, where poll on the socket
            // would not see it, so the queue is emptied before any sleep.
            while (!answered && XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                answered = event.type == ClientMessage && event.xclient.message_type == m_protocols &&
                           static_cast<unsigned long>(event.xclient.data.l[0]) == m_ping &&
                           event.xclient.data.l[1] == serial;
            }
            if (answered) break;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd wake{ConnectionNumber(m_display), POLLIN, 0};
            // Sleeps at most 100 ms at a time, then looks at the queue and the deadline again; the
            // result of poll isn't needed for that.
            poll(&wake, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
        }
    }
    return true;
}

// Asks the client to close through the window manager protocol instead of destroying the window.
// True means the request was sent, not that the window has gone.
bool CloseWindow(const std::string& display, unsigned long window) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(d, window, False, NoEventMask, &event) != 0;
    XFlush(d);
    XCloseDisplay(d);
    return sent;
}

}  // namespace desktoptest

namespace desktoptest {

// Polls the root window until the property by which a window manager announces itself holds a
// value. A limit of zero returns false without looking.
bool WaitForWindowManager(const std::string& display, std::chrono::milliseconds limit) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    const auto end = std::chrono::steady_clock::now() + limit;
    bool running = false;
    while (!running && std::chrono::steady_clock::now() < end) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                               &after, &value) == Success) {
            // A missing property still counts as Success but with no items, so the item count
            // decides.
            running = items == 1;
            if (value) XFree(value);
        }
        if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(d);
    return running;
}

}  // namespace desktoptest
