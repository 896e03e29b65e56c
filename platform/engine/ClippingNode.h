// Scissor clipping of a subtree: children are drawn only inside the node's content rectangle
// (its window-aligned bounds after the node's transform).
#pragma once

#include "platform/engine/Node.h"

namespace eng {

class ClippingNode : public Node {
public:
    static ClippingNode* create(const Size& size);
    bool init(const Size& size) {
        setContentSize(size);
        return true;
    }
    using Node::init;
    // Window rectangle (engine points) of the clip, from the latest visit.
    Rect clipRectInWorld() const;
    void visit(Renderer& renderer, const Affine& parentTransform, bool parentVisible = true) override;
};

}  // namespace eng
