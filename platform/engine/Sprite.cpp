/*
 * Turns a texture, or a pixel rectangle of one, into a drawable node sized in points. The
 * factories and init methods end in setTexture followed by setTextureRect, which derives the
 * quad's size and offset and the content size from the texture's art scale. draw later combines
 * those stored values with the node's world transform, colour and opacity and hands a single quad
 * to the renderer.
 */
#include "platform/engine/Sprite.h"

#include "platform/engine/Director.h"
#include "platform/engine/Renderer.h"

namespace eng {

namespace {
// Points a texture pixel: art made at twice the size shows at half its pixel size.
float pointsPerPixel(const Texture* texture) {
    // An art scale of 2 gives 0.5; without a texture, pixels and points count as equal.
    return texture ? 1.0f / texture->getArtScale() : 1.0f;
}
}  // namespace

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    // A failed init deletes the half-built sprite, so callers get either null or an autoreleased
    // object.
    if (!s->initWithFile(file)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* s = new Sprite();
    if (!s->initWithTexture(texture)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    auto* s = new Sprite();
    if (!s->initWithTexture(texture, rect)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    if (!s->initWithSpriteFrame(frame)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::instance().spriteFrameByName(name));
}

Sprite* Sprite::createSolid(const Size& size, const Color3B& color, uint8_t opacity) {
    // The rectangle, not the white texture's own dimensions, decides how large the sprite is.
    Sprite* s =
        createWithTexture(TextureCache::instance().whiteTexture(), Rect(0, 0, size.width, size.height));
    if (s) {
        s->setColor(color);
        s->setOpacity(opacity);
    }
    return s;
}

Sprite::Sprite() {
    m_anchor = Vec2(0.5f, 0.5f);
}

Sprite::~Sprite() = default;

bool Sprite::init() {
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture* t = TextureCache::instance().addImage(file);
    return t && initWithTexture(t);
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                                         static_cast<float>(texture->getPixelsHigh())));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!texture) return false;
    // The texture goes first because setTextureRect reads its art scale.
    setTexture(texture);
    setTextureRect(rect, rotated);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::instance().spriteFrameByName(name));
}

void Sprite::setTexture(Texture* texture) {
    // Rectangle and sizes stay as they were, so switching to a texture with another art scale
    // needs a setTextureRect call afterwards.
    m_texture = texture;
}

void Sprite::setTextureRect(const Rect& rect, bool rotated) {
    setTextureRect(rect, rotated, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    float k = pointsPerPixel(m_texture.get());
    m_rect = rect;
    m_rectRotated = rotated;
    m_quadSize = Size(rect.size.width * k, rect.size.height * k);
    // Centres the trimmed quad in the untrimmed box. With art scale 2, a 40x20 rectangle from a
    // 60x30 original gives a 20x10 quad at (5, 2.5) inside a 30x15 content size.
    m_quadOffset = Vec2((untrimmedSize.width - rect.size.width) * 0.5f * k,
                        (untrimmedSize.height - rect.size.height) * 0.5f * k);
    setContentSize(Size(untrimmedSize.width * k, untrimmedSize.height * k));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    m_frame = frame;
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    float k = pointsPerPixel(m_texture.get());
    // Must follow setTextureRect, which overwrites m_quadOffset with the centred position; the
    // frame's own offset, converted from pixels, is added to that.
    m_quadOffset += Vec2(frame->getOffset().x * k, frame->getOffset().y * k);
}

SpriteFrame* Sprite::getSpriteFrame() {
    // The stored frame is reused only while texture and rectangle still match it, since either can
    // be changed without touching m_frame.
    if (m_frame && m_frame->getTexture() == m_texture.get() && m_frame->getRect() == m_rect)
        return m_frame.get();
    if (!m_texture) return nullptr;
    float s = m_texture->getArtScale();
    // Content size is in points, so multiplying by the art scale restores the pixel size a frame
    // holds: 30 points at scale 2 become 60.
    m_frame = SpriteFrame::create(m_texture.get(), m_rect, m_rectRotated, {},
                                  Size(m_contentSize.width * s, m_contentSize.height * s));
    return m_frame.get();
}

void Sprite::draw(Renderer& renderer) {
    if (!m_texture) return;
    Vec2 origin = m_quadOffset;
    // Flipping mirrors the quad's place inside the content box too, so uneven trimming changes
    // sides: width 30, offset 8 and quad 20 move the origin to 2.
    if (m_flipX) origin.x = m_contentSize.width - (m_quadOffset.x + m_quadSize.width);
    if (m_flipY) origin.y = m_contentSize.height - (m_quadOffset.y + m_quadSize.height);
    uint8_t op = getDisplayedOpacity();
    if (op == 0) return;
    renderer.drawTexturedQuad(m_texture.get(), m_rect, m_rectRotated, m_worldTransform, origin, m_quadSize,
                              Color4B(getDisplayedColor(), op), m_flipX, m_flipY);
}

}  // namespace eng
