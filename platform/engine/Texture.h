// Decoded images. A texture keeps its pixels in memory (RGBA, 8 bits a channel); the renderer
// samples them directly. Without a renderer (a director started to run frames undrawn) a PNG texture
// holds only its size: nothing would sample it.
#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Types.h"

#include <cstdint>
#include <map>
#include <string>

struct SDL_Surface;

namespace eng {

class Texture : public Ref {
public:
    // What an image file may be to be decoded: its bytes, and its width and height as its
    // header declares them (read before anything is decoded).
    struct ImageLimits {
        int maxSide = 4096;
        int64_t maxFileBytes = int64_t{16} << 20;
    };
    // For the files loaded from now on (main thread).
    static void setImageLimits(const ImageLimits& limits);
    static const ImageLimits& imageLimits();

    // Decodes an image file (PNG, JPEG, GIF or BMP through SDL_image); nullptr when it cannot be
    // read, when its header cannot be read, or when it passes the image limits (said on stderr).
    // Without a renderer, a PNG's header is read for its size and its pixels are left alone.
    static Texture* createWithFile(const std::string& path);
    // A texture over a copy of tightly packed RGBA pixels (width * height * 4 bytes).
    static Texture* createWithRGBA(int width, int height, const uint8_t* rgba);
    ~Texture() override;

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    // Pixels a point: 2 for art made at twice the size (FileUtils::artScaleOf), else 1.
    float getArtScale() const { return m_artScale; }
    // Size in points (pixels divided by the art's scale).
    Size getContentSize() const;
    // The colour of one pixel, row 0 at the top of the image.
    Color4B pixelAt(int x, int y) const;
    const std::string& getPath() const { return m_path; }
    // True for the 1x1 white texture; the renderer fills such quads without sampling.
    bool isSolidWhite() const { return m_solidWhite; }

    // The pixels (RGBA32), owned by the texture; nullptr for a texture read without a renderer.
    SDL_Surface* surface() const { return m_surface; }

private:
    friend class TextureCache;
    Texture() = default;
    bool initWithSurface(SDL_Surface* surface);

    SDL_Surface* m_surface = nullptr;  // RGBA32, owned
    int m_width = 0;
    int m_height = 0;
    std::string m_path;
    bool m_solidWhite = false;
    float m_artScale = 1.0f;
};

// Shared textures by full path. The cache holds one reference to each; purging drops them, and
// textures still in use by nodes stay alive through those nodes.
class TextureCache {
public:
    static TextureCache& instance();
    // Loads (or finds) the image of `file` (resolved through FileUtils); nullptr on failure.
    Texture* addImage(const std::string& file);
    // Finds an already loaded texture; nullptr when not loaded.
    Texture* textureForKey(const std::string& file) const;
    // Registers a texture built in memory under a key of the caller's choice.
    void addTexture(const std::string& key, Texture* texture);
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& file);
    void removeAllTextures();
    size_t count() const { return m_textures.size(); }
    // The shared one-pixel white texture, stretched for solid rectangles (never purged).
    Texture* whiteTexture();
    // A soft white dot used by particle systems that have no texture of their own.
    Texture* dotTexture();

private:
    std::map<std::string, RefPtr<Texture>> m_textures;
    RefPtr<Texture> m_white;
    RefPtr<Texture> m_dot;
};

}  // namespace eng
