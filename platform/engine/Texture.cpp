/*
 * Turns image files and raw RGBA bytes into textures and shares them through a map keyed mostly by
 * resolved path. A file first passes a check of its bytes and header; only then does SDL_image
 * decode it, and the surface is converted to RGBA32 so that pixel reads can rely on four bytes in
 * a fixed order. The factories return autoreleased textures, so whoever wants to keep one must
 * hold a reference, as the cache does through its RefPtr map. The image limits are shared by all
 * loads and consulted at each one, so changing them leaves loaded textures alone.
 */
#include "platform/engine/Texture.h"

#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/ImageHeader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace eng {

namespace {

Texture::ImageLimits s_limits;

// Judges a file before it is decoded: its bytes, and the size its header
// declares. A file whose size cannot be read first is not decoded at all.
bool WithinLimits(const std::string& path, ImageHeader* header) {
    struct stat st {};
    // A path that cannot be examined is refused without a message; the report below is for files
    // that exist but break a rule.
    if (::stat(path.c_str(), &st) != 0) return false;
    const char* why = nullptr;
    // The byte count is tested first, so the header of an oversized file is never opened. Limits
    // are inclusive: with the default maxSide a 4096-pixel side passes and 4097 is refused.
    if (static_cast<int64_t>(st.st_size) > s_limits.maxFileBytes)
        why = "the file is larger than the limit";
    else if (!ReadImageHeader(path, header))
        why = "its size cannot be read from its header";
    else if (header->width > s_limits.maxSide || header->height > s_limits.maxSide)
        why = "it is larger than the limit";
    if (!why) return true;
    std::fprintf(stderr, "image refused: %s: %s (%lld bytes", path.c_str(), why,
                 static_cast<long long>(st.st_size));
    if (header->width > 0) std::fprintf(stderr, ", %d x %d", header->width, header->height);
    std::fprintf(stderr, "; the limits are %lld bytes and %d pixels a side)\n",
                 static_cast<long long>(s_limits.maxFileBytes), s_limits.maxSide);
    return false;
}

}  // namespace

Texture* Texture::createWithFile(const std::string& path) {
    // Without a renderer nothing ever samples a texture (the game runs without drawing): a PNG's size
    // is all that is used, so its pixels are not decoded. Other formats are decoded as usual.
    ImageHeader header;
    if (!WithinLimits(path, &header)) return nullptr;
    const Director& director = Director::instance();
    // A director that is not yet initialized does not count as running undrawn, so textures loaded
    // before that are decoded in full. On this path m_surface stays null, and pixelAt() answers
    // transparent black.
    if (director.isInitialized() && !director.getRenderer() && header.format == ImageFormat::Png) {
        Texture* t = new Texture();
        t->m_width = header.width;
        t->m_height = header.height;
        t->m_path = path;
        t->m_artScale = FileUtils::instance().artScaleOf(path);
        t->autorelease();
        return t;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    Texture* t = new Texture();
    // initWithSurface() takes over the surface even when it fails, so freeing it here would free
    // it twice.
    if (!t->initWithSurface(loaded)) {
        delete t;
        return nullptr;
    }
    t->m_path = path;
    t->m_artScale = FileUtils::instance().artScaleOf(path);
    t->autorelease();
    return t;
}

void Texture::setImageLimits(const ImageLimits& limits) {
    s_limits = limits;
}

const Texture::ImageLimits& Texture::imageLimits() {
    return s_limits;
}

Texture* Texture::createWithRGBA(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // Rows are copied one at a time because SDL may pad them: pitch can exceed width * 4, while
    // the source is tightly packed.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, rgba + y * width * 4,
                    static_cast<size_t>(width) * 4);
    Texture* t = new Texture();
    if (!t->initWithSurface(s)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

// Takes ownership of the surface: it is either kept as m_surface or freed after conversion.
bool Texture::initWithSurface(SDL_Surface* surface) {
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        // The source is freed before the result is tested, so a failed conversion leaves nothing
        // for the caller to release.
        SDL_FreeSurface(surface);
        if (!rgba) return false;
    }
    m_surface = rgba;
    m_width = rgba->w;
    m_height = rgba->h;
    return true;
}

Texture::~Texture() {
    if (m_surface) SDL_FreeSurface(m_surface);
}

Size Texture::getContentSize() const {
    // An image 200 pixels wide with an art scale of 2 measures 100 points.
    return Size(static_cast<float>(m_width) / m_artScale, static_cast<float>(m_height) / m_artScale);
}

Color4B Texture::pixelAt(int x, int y) const {
    if (!m_surface || x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
    const uint8_t* p = static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// ---------------------------------------------------------------------------------------

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    std::string path = FileUtils::instance().fullPathForFilename(file);
    auto it = m_textures.find(path);
    if (it != m_textures.end()) return it->second.get();
    Texture* t = Texture::createWithFile(path);
    // Failures are not remembered, so the next request for the same file tries to load it again.
    if (!t) return nullptr;
    m_textures[path] = t;
    return t;
}

Texture* TextureCache::textureForKey(const std::string& file) const {
    auto it = m_textures.find(FileUtils::instance().fullPathForFilename(file));
    // addTexture() stores its key unresolved, so a miss on the full path is followed by a lookup
    // of the name as given.
    if (it == m_textures.end()) it = m_textures.find(file);
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
    if (!texture) return;
    m_textures[key] = texture;
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second.get() == texture) {
            m_textures.erase(it);
            // The erase has invalidated the iterator, so the loop must not go on.
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& file) {
    auto it = m_textures.find(FileUtils::instance().fullPathForFilename(file));
    if (it == m_textures.end()) it = m_textures.find(file);
    if (it == m_textures.end()) return;
    m_textures.erase(it);
}

void TextureCache::removeAllTextures() {
    auto all = std::move(m_textures);  // released when this returns, with the cache already empty
    // A moved-from map is only guaranteed to be in some valid state; clearing it makes it
    // definitely empty.
    m_textures.clear();
}

Texture* TextureCache::whiteTexture() {
    // Held outside m_textures, so removeAllTextures() does not drop it.
    if (!m_white) {
        const uint8_t px[4] = {255, 255, 255, 255};
        Texture* t = Texture::createWithRGBA(1, 1, px);
        t->m_solidWhite = true;
        m_white = t;
    }
    return m_white.get();
}

Texture* TextureCache::dotTexture() {
    if (!m_dot) {
        constexpr int n = 32;
        std::vector<uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Pixel centres are mapped to -1..1 on both axes: column 0 gives 0.5 / 32 * 2 - 1
                // = -0.96875.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                // Opaque up to half the radius, then a linear fade to nothing at the rim: d = 0.75
                // gives a = 0.5, stored as alpha 127. Colour stays white throughout; only alpha
                // shapes the dot.
                float a = d >= 1 ? 0 : (d < 0.5f ? 1 : (1 - d) * 2);
                uint8_t* p = &px[(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(a * 255);
            }
        }
        m_dot = Texture::createWithRGBA(n, n, px.data());
    }
    return m_dot.get();
}

}  // namespace eng
