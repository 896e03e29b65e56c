#include "lobby/MenuLabels.h"

#include "app/flow/SceneHelpers.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"

CMobShadowLabelBMFont* MenuAddLabel(eng::Node* parent, const char* font, const char* text, int x, int y,
                                    float ax, float ay, int z, float scale, float maxWidth) {
    CMobShadowLabelBMFont* label = MobAddShadowLabel(parent, font, text, x, y, ax, ay, z);
    if (!label) return nullptr;
    label->setAlignment(eng::TextAlignment::Center);
    MenuFitLabel(label, x, y, ax, ay, scale, maxWidth);
    return label;
}

void MenuFitLabel(CMobShadowLabelBMFont* label, int x, int y, float ax, float ay, float scale,
                  float maxWidth) {
    if (!label || !label->getLabel()) return;
    // Design units and the label's own units are the same at the common scale.
    const float width = label->getLabel()->getContentSize().width * scale;
    if (maxWidth > 0.0f && width > maxWidth) scale *= maxWidth / width;
    MobSetNodePosAnchorScaleCommon(label, x, y, ax, ay, scale, scale);
}
