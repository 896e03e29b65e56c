// This machine's help and pay table: five pages, returning to the machine.
#pragma once

#include "screens/Help.h"

namespace eng {
class Scene;
}

// The five pages: the pay template, two pictures of the machine, the special symbols, the paylines.
extern const SHelpScreenInfo g_sTorvaneTokensHelpPages[5];

class CSceneTorvaneTokensHelp : public CSceneHelp {
public:
    // The help scene, or null when a page cannot be built.
    static eng::Scene* scene();
    bool init() override;
    const char* GetSceneClassName() const override { return "CSceneTorvaneTokensHelp"; }
};
