// A menu that also reports a long press: a touch held on an item for more than
// a second goes to the hold callback instead of the item.
#pragma once

#include <vector>

#include "moblib/ui/MobCallback.h"
#include "platform/engine/Menu.h"
#include "platform/engine/Ref.h"

// Items given as arguments up to the first null.
template <class... Items>
std::vector<eng::MenuItem*> MobMenuItemList(Items... items) {
    std::vector<eng::MenuItem*> list;
    bool bEnded = false;
    ((bEnded = bEnded || items == nullptr, bEnded ? void() : list.push_back(items)), ...);
    return list;
}

class CMobMenu : public eng::Menu {
public:
    using Callback = eng::MenuItem::Callback;
    static constexpr float kHoldSeconds = 1.0f;

    // The items at z-order 0, 1, 2, ... in order, up to the first null.
    template <class... Items>
    static CMobMenu* menuWithItems(Items... items) {
        return createWithItems(MobMenuItemList(items...));
    }
    static CMobMenu* createWithItems(const std::vector<eng::MenuItem*>& items);
    bool initWithItems(const std::vector<eng::MenuItem*>& items);

    // The long-press receiver; its sender is the item held (it may be null).
    void setMenuHoldButtonCallback(Callback callback) { m_holdCallback = std::move(callback); }
    template <class T>
    void setMenuHoldButtonCallback(T* pTarget, void (T::*pfn)(eng::Ref*)) {
        m_holdCallback = MobBindCallback(pTarget, pfn);
    }

    bool onTouchBegan(eng::Touch* pTouch) override;
    void onTouchMoved(eng::Touch* pTouch) override;
    void onTouchEnded(eng::Touch* pTouch) override;
    void onTouchCancelled(eng::Touch* pTouch) override;
    void update(float dt) override;

    bool isHoldActive() const { return m_bHoldActive; }
    float getHoldTime() const { return m_fHoldTime; }

private:
    bool m_bHoldActive = false;
    float m_fHoldTime = 0.0f;
    eng::RefPtr<eng::Touch> m_pHeldTouch;
    Callback m_holdCallback;
};
