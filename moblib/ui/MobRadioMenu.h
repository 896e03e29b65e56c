// A radio group: one item is on (the menu's selected item, kept between
// touches); touching and releasing another turns it on instead.
#pragma once

#include "moblib/ui/MobMenu.h"

class CMobRadioMenu : public eng::Menu {
public:
    static CMobRadioMenu* create() { return createWithItems({}); }
    template <class... Items>
    static CMobRadioMenu* create(Items... items) {
        return createWithItems(MobMenuItemList(items...));
    }
    template <class... Items>
    static CMobRadioMenu* menuWithItems(Items... items) {
        return createWithItems(MobMenuItemList(items...));
    }
    static CMobRadioMenu* createWithItems(const std::vector<eng::MenuItem*>& items);
    bool initWithItems(const std::vector<eng::MenuItem*>& items);

    // Turns the item on (nothing while the menu is disabled).
    void SetSelectedItem(eng::MenuItem* pItem);
    eng::MenuItem* getTrackedItem() const { return m_pTrackedItem; }

    bool onTouchBegan(eng::Touch* pTouch) override;
    void onTouchMoved(eng::Touch* pTouch) override;
    void onTouchEnded(eng::Touch* pTouch) override;
    void onTouchCancelled(eng::Touch* pTouch) override;
    void removeChild(eng::Node* pChild, bool bCleanup = true) override;
    using eng::Menu::removeChild;

private:
    // Gives the on look back to the choice after a touch that chose nothing.
    void restoreChoice();

    eng::MenuItem* m_pTrackedItem = nullptr;  // under the finger during a touch
};
