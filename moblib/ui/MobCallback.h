// Binds a receiver object and one of its member callbacks (the usual
// target / callback pair of menu items) into an item callback.
#pragma once

#include "platform/engine/Menu.h"

template <class T>
eng::MenuItem::Callback MobBindCallback(T* pTarget, void (T::*pfnCallback)(eng::Ref*)) {
    if (!pTarget || !pfnCallback) return {};
    return [pTarget, pfnCallback](eng::Ref* pSender) { (pTarget->*pfnCallback)(pSender); };
}
