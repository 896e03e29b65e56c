// The lobby's ways to the screens other parts of the program build: the daily spin wheel, the
// share screen, and the section the store opens on.
#pragma once

namespace eng {
class Scene;
}

// The section the next store visit opens on (1 coins, 2 boosters, 3 special sale, else its menu).
extern int g_eStoreSectionStart;

// A new daily spin wheel scene, or null when the program has none.
eng::Scene* MenuDailySpinScene();
// A new share scene, or null when the program has none.
eng::Scene* MenuShareScene();
