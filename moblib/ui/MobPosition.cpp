/*
 * Turns design coordinates into engine positions and scales, using the factors and window height
 * held as globals in MobLib. The globals are read at each call, so they must be set before nodes
 * are placed, and nodes placed earlier do not follow a later change.
 */
#include "moblib/ui/MobPosition.h"

#include "moblib/MobLibGlobals.h"
#include "platform/engine/Menu.h"
#include "platform/engine/Node.h"

eng::Vec2 MobDesignPoint(int nX, int nY) {
    // With both factors 1.0 and a window 768 high, design (100, 50) becomes (100, 718).
    return eng::Vec2(static_cast<float>(MobDesignToScreenX(nX, MobLib::g_fPosScaleX)),
                     static_cast<float>(MobDesignToScreenY(nY, MobLib::g_fPosScaleY, MobLib::g_nHeight)));
}

void MobSetNodePosAnchor(eng::Node* pNode, int nX, int nY, float fAnchorX, float fAnchorY) {
    if (!pNode) return;
    pNode->setAnchorPoint(eng::Vec2(fAnchorX, fAnchorY));
    pNode->setPosition(MobDesignPoint(nX, nY));
}

void MobSetNodePosAnchorScaleCommon(eng::Node* pNode, int nX, int nY, float fAnchorX, float fAnchorY,
                                    float fScaleX, float fScaleY) {
    if (!pNode) return;
    MobSetNodePosAnchor(pNode, nX, nY, fAnchorX, fAnchorY);
    // Overwrites the node's scale rather than multiplying into it.
    pNode->setScaleX(fScaleX * MobLib::g_fCommonScaleX);
    pNode->setScaleY(fScaleY * MobLib::g_fCommonScaleY);
}

void MobSetNodePosAnchorScaleContent(eng::Node* pNode, int nX, int nY, float fAnchorX, float fAnchorY,
                                     float fScaleX, float fScaleY) {
    if (!pNode) return;
    MobSetNodePosAnchor(pNode, nX, nY, fAnchorX, fAnchorY);
    pNode->setScaleX(fScaleX * MobLib::g_fContentScaleX);
    pNode->setScaleY(fScaleY * MobLib::g_fContentScaleY);
}

void MobSetMenuEnabled(eng::Menu* pMenu, bool bEnabled) {
    if (!pMenu) return;
    // Children that are not menu items are passed over.
    for (eng::Node* pChild : pMenu->getChildren())
        if (auto* pItem = dynamic_cast<eng::MenuItem*>(pChild)) pItem->setEnabled(bEnabled);
    pMenu->setEnabled(bEnabled);
}
