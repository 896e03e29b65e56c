// Where nodes are drawn, for the tests that check that one does not cover another: boxes in world
// space (engine units, origin bottom left, y up), so that nodes under different parents compare.
#pragma once

#include <algorithm>
#include <cmath>

#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Node.h"

namespace layouttest {

// The world box of a node's content rectangle (no rotation).
inline eng::Rect WorldBox(const eng::Node* node) {
    const eng::Size size = node->getContentSize();
    const eng::Vec2 a = node->convertToWorldSpace({0.0f, 0.0f});
    const eng::Vec2 b = node->convertToWorldSpace({size.width, size.height});
    return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The world box of a shadow label's text (the shadow label itself has no size).
inline eng::Rect LabelBox(const CMobShadowLabelBMFont* label) {
    return WorldBox(label->getLabel());
}

inline bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

}  // namespace layouttest
