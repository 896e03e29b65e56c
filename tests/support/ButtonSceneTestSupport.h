// A scene with one red 40 x 40 button at design (100, 100) that counts its presses, run on the
// director at 1/60 s frames, and a left click pushed onto SDL's event queue, as a player's mouse
// would make it: what the window tests click.
#pragma once

#include <SDL.h>

#include "platform/engine/Director.h"
#include "platform/engine/Menu.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"

namespace testsupport {

inline void RunOneButtonScene(int* presses) {
    eng::Director& d = eng::Director::instance();
    d.setForcedFrameTime(1.0f / 60.0f);
    d.setAnimationInterval(0.0);
    eng::Scene* s = eng::Scene::create();
    eng::MenuItemSprite* b =
        eng::MenuItemSprite::create(eng::Sprite::createSolid({40, 40}, eng::Color3B(200, 0, 0)), nullptr,
                                    nullptr, [presses](eng::Ref*) { ++*presses; });
    b->setPosition(100, 768 - 100);
    s->addChild(eng::Menu::create({b}));
    d.runWithScene(s);
}

// A left button press and release at window point (x, y).
inline void PushClick(int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

}  // namespace testsupport
