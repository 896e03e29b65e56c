// A node that keeps a list of primitives (thick segments, polylines, solid rectangles and
// dots) in its own space and draws them every frame.
#pragma once

#include "platform/engine/Node.h"

#include <vector>

namespace eng {

class DrawNode : public Node {
public:
    static DrawNode* create();
    // width in pixels, not scaled by the node's transform.
    void drawSegment(const Vec2& from, const Vec2& to, float width, const Color4B& color);
    void drawPolyline(const std::vector<Vec2>& points, float width, const Color4B& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4B& color);
    void drawDot(const Vec2& center, float radius, const Color4B& color);
    void clear();
    size_t primitiveCount() const { return m_items.size(); }
    void draw(Renderer& renderer) override;

private:
    enum class Kind {
        Polyline,
        Rect,
        Dot
    };
    struct Item {
        Kind kind;
        std::vector<Vec2> points;
        float width;
        Color4B color;
    };
    std::vector<Item> m_items;
};

}  // namespace eng
