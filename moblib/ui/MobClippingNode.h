// A node that draws itself and its children only inside a rectangle of the
// window. It adds only its own position to the rectangle, so it belongs
// directly in a full-screen layer that is neither moved nor scaled.
#pragma once

#include "platform/engine/Node.h"

class CMobClippingNode : public eng::Node {
public:
    static CMobClippingNode* create();
    static CMobClippingNode* create(const eng::Rect& region);

    virtual const eng::Rect& GetClippingRegion() const { return m_clippingRegion; }
    // Window units, origin bottom left. Also sets the content size.
    virtual void SetClippingRegion(const eng::Rect& region);
    // Sets the node's scale, then applies the region again.
    virtual void SetScale(float fScale);

    // The region in window pixels (content scale and the node's scale applied).
    const eng::Rect& GetScissorRect() const { return m_scissorRect; }
    // The box drawing clips to, in window pixels: the scissor rectangle moved
    // by the node's position, each part truncated.
    eng::Rect GetScissorBox() const;

    void visit(eng::Renderer& renderer, const eng::Affine& parentTransform,
               bool parentVisible = true) override;
    using eng::Node::visit;

private:
    eng::Rect m_clippingRegion;
    eng::Rect m_scissorRect;
};
