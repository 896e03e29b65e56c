#include "platform/engine/ClippingNode.h"

#include "platform/engine/Renderer.h"

#include <algorithm>

namespace eng {

ClippingNode* ClippingNode::create(const Size& size) { return createAutoreleased<ClippingNode>(size); }

Rect ClippingNode::clipRectInWorld() const {
    const Affine& t = m_worldTransform;
    Vec2 p[4] = {t.apply({0, 0}), t.apply({m_contentSize.width, 0}), t.apply({m_contentSize.width, m_contentSize.height}),
                 t.apply({0, m_contentSize.height})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void ClippingNode::visit(Renderer& renderer, const Affine& parentTransform, bool parentVisible) {
    if (!m_visible || !parentVisible) return;
    m_worldTransform = parentTransform * getNodeToParentTransform();
    renderer.pushScissor(clipRectInWorld());
    sortChildren();
    visitChildren(renderer, true);
    draw(renderer);
    visitChildren(renderer, false);
    renderer.popScissor();
}

} // namespace eng
