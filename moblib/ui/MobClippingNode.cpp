/*
 * Clips a subtree to a rectangle worked out in two stages. Setting the region or scale caches the
 * scaled pixel rectangle; drawing adds the node's current position, converts the result back to
 * points and brackets the normal visit with a scissor push and pop.
 */
#include "moblib/ui/MobClippingNode.h"

#include "platform/engine/Director.h"
#include "platform/engine/Renderer.h"

CMobClippingNode* CMobClippingNode::create() {
    return eng::createAutoreleased<CMobClippingNode>();
}

CMobClippingNode* CMobClippingNode::create(const eng::Rect& region) {
    CMobClippingNode* pNode = create();
    if (pNode) pNode->SetClippingRegion(region);
    return pNode;
}

// The node's scale is read here, so a later plain setScale leaves the cached rectangle at the old
// size until the region is applied again.
void CMobClippingNode::SetClippingRegion(const eng::Rect& region) {
    m_clippingRegion = region;
    setContentSize(region.size);
    const float f = eng::Director::instance().getContentScaleFactor();
    const float sx = getScaleX();
    const float sy = getScaleY();
    m_scissorRect = eng::Rect(region.origin.x * f * sx, region.origin.y * f * sy, region.size.width * f * sx,
                              region.size.height * f * sy);
}

void CMobClippingNode::SetScale(float fScale) {
    setScale(fScale);
    // The stored region is unscaled, so repeated calls do not compound.
    SetClippingRegion(m_clippingRegion);
}

eng::Rect CMobClippingNode::GetScissorBox() const {
    // The position is in points, the rectangle in pixels.
    const float f = eng::Director::instance().getContentScaleFactor();
    // The casts drop fractions: origin 10 plus position 2.6 at factor 2 is 15.2, giving 15.
    return eng::Rect(static_cast<float>(static_cast<int>(m_scissorRect.origin.x + getPositionX() * f)),
                     static_cast<float>(static_cast<int>(m_scissorRect.origin.y + getPositionY() * f)),
                     static_cast<float>(static_cast<int>(m_scissorRect.size.width)),
                     static_cast<float>(static_cast<int>(m_scissorRect.size.height)));
}

void CMobClippingNode::visit(eng::Renderer& renderer, const eng::Affine& parentTransform,
                             bool parentVisible) {
    if (!parentVisible || !isVisible()) {
        eng::Node::visit(renderer, parentTransform, parentVisible);
        return;
    }
    // The renderer takes engine points; the box is in pixels.
    const eng::Rect box = GetScissorBox();
    const float f = renderer.contentScale() > 0.0f ? renderer.contentScale() : 1.0f;
    renderer.pushScissor(
        eng::Rect(box.origin.x / f, box.origin.y / f, box.size.width / f, box.size.height / f));
    eng::Node::visit(renderer, parentTransform, parentVisible);
    // Without this pop, nodes drawn afterwards would be clipped too.
    renderer.popScissor();
}
