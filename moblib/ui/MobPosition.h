// Positioning helpers: every scene places its nodes in design coordinates
// (1024 x 768, origin top left, y down) through these. Each ignores a null node.
#pragma once

#include "moblib/ui/MobDesignSpace.h"
#include "platform/engine/Types.h"

namespace eng {
class Menu;
class Node;
}  // namespace eng

// Design point to engine point with the current position factors and window height.
eng::Vec2 MobDesignPoint(int nX, int nY);

// Anchor first, then the position converted from design coordinates.
void MobSetNodePosAnchor(eng::Node* pNode, int nX, int nY, float fAnchorX, float fAnchorY);
// As above, then the scale times the factor of the art shared by all resolutions
// (also used for bitmap-font labels).
void MobSetNodePosAnchorScaleCommon(eng::Node* pNode, int nX, int nY, float fAnchorX, float fAnchorY,
                                    float fScaleX, float fScaleY);
// As above with the factor of the current resolution's art.
void MobSetNodePosAnchorScaleContent(eng::Node* pNode, int nX, int nY, float fAnchorX, float fAnchorY,
                                     float fScaleX, float fScaleY);

// Enables or disables every item of the menu through the item's own enable
// operation (so pulsing buttons stop and restart), then the menu itself.
void MobSetMenuEnabled(eng::Menu* pMenu, bool bEnabled);
