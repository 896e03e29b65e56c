// The lobby's text labels: shadowed labels of the application's fonts with centred text, kept
// inside the window that holds them.
#pragma once

class CMobShadowLabelBMFont;
namespace eng {
class Node;
}

// A label at design (x, y) with anchor (ax, ay) and `scale`, shrunk further when its text would be
// wider than maxWidth design units (0: no limit); added to `parent` at depth z. Null when the font
// cannot be loaded.
CMobShadowLabelBMFont* MenuAddLabel(eng::Node* parent, const char* font, const char* text, int x, int y,
                                    float ax, float ay, int z, float scale = 1.0f, float maxWidth = 0.0f);
// After a label's text changed, MobFitLabel (app/flow/SceneHelpers.h) places and scales it again.
