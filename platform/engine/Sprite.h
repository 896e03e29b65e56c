// A node that shows a rectangle of a texture, tinted by its colour and faded by its opacity.
#pragma once

#include "platform/engine/Node.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/Texture.h"

#include <string>

namespace eng {

class Sprite : public Node {
public:
    // An empty sprite: no texture, draws nothing of its own (a container).
    static Sprite* create();
    // The whole image of a file (through the texture cache); nullptr when it cannot be read.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    // `rect` in texture pixels; a rectangle larger than the texture stretches its edge
    // pixels (the 1x1 white texture stretched over `rect` gives a solid rectangle).
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame of the sprite-frame cache; nullptr when unknown.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    // A solid rectangle of `size` points (the white texture, tinted).
    static Sprite* createSolid(const Size& size, const Color3B& color, uint8_t opacity = 255);

    Sprite();
    ~Sprite() override;
    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture);
    bool initWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    Texture* getTexture() const { return m_texture.get(); }
    void setTexture(Texture* texture);
    // Shows `rect` of the texture; the content size becomes the rectangle's size in points.
    void setTextureRect(const Rect& rect, bool rotated = false);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    void setSpriteFrame(SpriteFrame* frame);
    // The frame on show (made on demand for sprites built from a texture).
    SpriteFrame* getSpriteFrame();
    bool isFrameDisplayed(SpriteFrame* frame) const { return frame && frame == m_frame.get(); }

    void setFlipX(bool on) { m_flipX = on; }
    void setFlipY(bool on) { m_flipY = on; }
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }

    void draw(Renderer& renderer) override;

protected:
    RefPtr<Texture> m_texture;
    RefPtr<SpriteFrame> m_frame;  // the frame last set, if any
    Rect m_rect;                  // texture pixels
    bool m_rectRotated = false;
    Vec2 m_quadOffset;  // where the trimmed quad sits inside the content (points)
    Size m_quadSize;    // points
    bool m_flipX = false;
    bool m_flipY = false;
};

}  // namespace eng
