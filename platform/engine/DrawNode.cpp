/*
 * Records shapes in the node's own coordinates and replays them on each draw in the order they
 * were added. The drawing calls only append to one list; transform, tint and opacity are applied
 * in draw(), so a change to the node needs no new recording.
 */
#include "platform/engine/DrawNode.h"

#include "platform/engine/Renderer.h"

#include <cmath>

namespace eng {

DrawNode* DrawNode::create() {
    return createAutoreleased<DrawNode>();
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float width, const Color4B& color) {
    m_items.push_back({Kind::Polyline, {from, to}, width, color});
}

void DrawNode::drawPolyline(const std::vector<Vec2>& points, float width, const Color4B& color) {
    if (points.empty()) return;
    m_items.push_back({Kind::Polyline, points, width, color});
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4B& color) {
    m_items.push_back({Kind::Rect, {origin, destination}, 0.0f, color});
}

void DrawNode::drawDot(const Vec2& center, float radius, const Color4B& color) {
    // For a dot the width field carries the radius.
    m_items.push_back({Kind::Dot, {center}, radius, color});
}

void DrawNode::clear() {
    m_items.clear();
}

void DrawNode::draw(Renderer& r) {
    const uint8_t op = getDisplayedOpacity();
    const Color3B tint = getDisplayedColor();
    std::vector<Vec2> world;
    for (const Item& it : m_items) {
        // Channels are multiplied and scaled back with truncation: 200 under a tint of 128 gives
        // 100.
        Color4B c(
            static_cast<uint8_t>(it.color.r * tint.r / 255), static_cast<uint8_t>(it.color.g * tint.g / 255),
            static_cast<uint8_t>(it.color.b * tint.b / 255), static_cast<uint8_t>(it.color.a * op / 255));
        switch (it.kind) {
        case Kind::Polyline:
            world.clear();
            for (const Vec2& p : it.points) world.push_back(m_worldTransform.apply(p));
            r.drawPolyline(world, it.width, c);
            break;
        case Kind::Rect: {
            Vec2 a = it.points[0], b = it.points[1];
            // The corners may come in any order: (5, 1) and (2, 4) give origin (2, 1) and size 3 x
            // 3.
            r.drawSolidQuad(m_worldTransform, Vec2(std::fmin(a.x, b.x), std::fmin(a.y, b.y)),
                            Size(std::fabs(b.x - a.x), std::fabs(b.y - a.y)), c);
            break;
        }
        case Kind::Dot: {
            Vec2 p = m_worldTransform.apply(it.points[0]);
            // A line of no length whose thickness is the diameter in pixels: radius 3 at a content
            // scale of 2 gives 12, whatever the node's own scale.
            r.drawLine(p, p, it.width * 2.0f * r.contentScale(), c);
            break;
        }
        }
    }
}

}  // namespace eng
