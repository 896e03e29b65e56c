// The engine's demo: two scenes that show sprites, labels, a menu, running actions, particles,
// clipping and primitives, handing over to each other through the animated transitions.
#pragma once

#include "platform/engine/Application.h"

namespace demo {

class DemoApplication : public eng::Application {
public:
    bool launchFinished() override;
    void enteredBackground() override;
    void willEnterForeground() override;
};

}  // namespace demo
