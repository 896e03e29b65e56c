/*
 * Draws a node and its children inside a scissor rectangle made from its content size, pushed
 * before the subtree and popped after it.
 */
#include "platform/engine/ClippingNode.h"

#include "platform/engine/Renderer.h"

#include <algorithm>

namespace eng {

ClippingNode* ClippingNode::create(const Size& size) {
    return createAutoreleased<ClippingNode>(size);
}

Rect ClippingNode::clipRectInWorld() const {
    return m_worldTransform.boundsOf(m_contentSize);
}

void ClippingNode::visit(Renderer& renderer, const Affine& parentTransform, bool parentVisible) {
    if (!m_visible || !parentVisible) return;
    // Must be set before the push, because clipRectInWorld reads it.
    m_worldTransform = parentTransform * getNodeToParentTransform();
    renderer.pushScissor(clipRectInWorld());
    sortChildren();
    visitChildren(renderer, true);
    draw(renderer);
    visitChildren(renderer, false);
    renderer.popScissor();
}

}  // namespace eng
