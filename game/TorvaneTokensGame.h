// The one machine of the game: its art, sounds, reels, symbols and the scenes it opens (the pick
// bonus and the help screen). Everything else is the generic machine scene.
#pragma once

#include "game/GameScene.h"

namespace eng {
class Scene;
}

class CSceneTorvaneTokensGame : public CSceneGame {
public:
    CSceneTorvaneTokensGame();
    ~CSceneTorvaneTokensGame() override;

    // A scene holding a new machine, or null when the machine cannot be built.
    static eng::Scene* scene();

    // The machine's creation step, then the base one.
    bool init() override;
    const char* GetSceneClassName() const override { return "CSceneTorvaneTokensGame"; }
};
