/*
 * Creates a shadowed label, centres its lines, and lets MobFitLabel place and scale it last. When
 * no label can be created, null goes back to the caller, which must check it.
 */
#include "lobby/MenuLabels.h"

#include "app/flow/SceneHelpers.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"

CMobShadowLabelBMFont* MenuAddLabel(eng::Node* parent, const char* font, const char* text, int x, int y,
                                    float ax, float ay, int z, float scale, float maxWidth) {
    CMobShadowLabelBMFont* label = MobAddShadowLabel(parent, font, text, x, y, ax, ay, z);
    if (!label) return nullptr;
    label->setAlignment(eng::TextAlignment::Center);
    MobFitLabel(label, x, y, ax, ay, scale, maxWidth);
    return label;
}
