#include "moblib/ui/MobMenu.h"

CMobMenu* CMobMenu::createWithItems(const std::vector<eng::MenuItem*>& items) {
    CMobMenu* pMenu = new CMobMenu();
    if (!pMenu->initWithItems(items)) {
        delete pMenu;
        return nullptr;
    }
    pMenu->autorelease();
    return pMenu;
}

bool CMobMenu::initWithItems(const std::vector<eng::MenuItem*>& items) {
    if (!eng::Menu::init()) return false;
    int nZ = 0;
    for (eng::MenuItem* pItem : items) addChild(pItem, nZ++);
    scheduleUpdate();
    return true;
}

bool CMobMenu::onTouchBegan(eng::Touch* pTouch) {
    // A declined touch gets no end event, so it is not timed either; nor may it
    // disturb the timing of a touch already being tracked.
    if (!eng::Menu::onTouchBegan(pTouch)) return false;
    m_pHeldTouch = pTouch;
    m_bHoldActive = true;
    m_fHoldTime = 0.0f;
    return true;
}

void CMobMenu::onTouchMoved(eng::Touch* pTouch) {
    // After a hold has fired the touch is no longer tracked.
    if (m_state != State::TrackingTouch) return;
    eng::MenuItem* pItem = itemForTouch(pTouch);
    if (pItem == m_selectedItem) return;  // still on the same item: keep timing
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = pItem;
    if (m_selectedItem) m_selectedItem->selected();
    m_bHoldActive = false;
}

void CMobMenu::onTouchEnded(eng::Touch* pTouch) {
    // The item's callback may free this menu (a popup closing itself).
    eng::RefPtr<CMobMenu> self(this);
    if (m_pHeldTouch) {
        m_bHoldActive = false;
        eng::Menu::onTouchEnded(pTouch);
    }
    m_pHeldTouch.reset();
    m_state = State::Waiting;
}

void CMobMenu::onTouchCancelled(eng::Touch*) {
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = nullptr;
    m_state = State::Waiting;
    m_bHoldActive = false;
    m_pHeldTouch.reset();
}

void CMobMenu::update(float dt) {
    if (!m_bHoldActive) return;
    m_fHoldTime += dt;
    if (m_fHoldTime <= kHoldSeconds) return;
    m_bHoldActive = false;
    eng::MenuItem* pHeld = m_selectedItem;
    onTouchCancelled(m_pHeldTouch.get());
    if (m_holdCallback) m_holdCallback(pHeld);
}
