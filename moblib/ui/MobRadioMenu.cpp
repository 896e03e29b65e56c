/*
 * Runs a radio group on two pointers: m_selectedItem is the choice that outlasts a touch,
 * m_pTrackedItem the item lit while the finger is down. A touch goes from began through moved to
 * ended or cancelled. Ended either makes the tracked item the choice or calls restoreChoice(), and
 * both ways out clear the tracked item and return to Waiting.
 */
#include "moblib/ui/MobRadioMenu.h"

CMobRadioMenu* CMobRadioMenu::createWithItems(const std::vector<eng::MenuItem*>& items) {
    CMobRadioMenu* pMenu = new CMobRadioMenu();
    if (!pMenu->initWithItems(items)) {
        delete pMenu;
        return nullptr;
    }
    pMenu->autorelease();
    return pMenu;
}

bool CMobRadioMenu::initWithItems(const std::vector<eng::MenuItem*>& items) {
    if (!eng::Menu::init()) return false;
    int nZ = 0;
    for (eng::MenuItem* pItem : items) addChild(pItem, nZ++);
    return true;
}

void CMobRadioMenu::SetSelectedItem(eng::MenuItem* pItem) {
    if (!m_enabled) return;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = pItem;
    if (m_selectedItem) m_selectedItem->selected();
}

bool CMobRadioMenu::onTouchBegan(eng::Touch* pTouch) {
    // One touch at a time: a second finger is declined while the first is tracked.
    if (m_state != State::Waiting) return false;
    eng::MenuItem* pItem = itemForTouch(pTouch);
    if (!pItem) return false;
    pItem->selected();
    m_pTrackedItem = pItem;
    // The old choice goes dark but stays in m_selectedItem, so that restoreChoice() can light it
    // again.
    if (pItem != m_selectedItem && m_selectedItem) m_selectedItem->unselected();
    m_state = State::TrackingTouch;
    return true;
}

void CMobRadioMenu::onTouchMoved(eng::Touch* pTouch) {
    eng::MenuItem* pItem = itemForTouch(pTouch);
    // Off the items, the last one touched stays tracked, so sliding off and letting go still
    // chooses it.
    if (!pItem || pItem == m_pTrackedItem) return;
    if (m_pTrackedItem) m_pTrackedItem->unselected();
    pItem->selected();
    m_pTrackedItem = pItem;
}

void CMobRadioMenu::restoreChoice() {
    if (m_selectedItem) m_selectedItem->selected();
    // The choice itself keeps its on look.
    if (m_pTrackedItem && m_pTrackedItem != m_selectedItem) m_pTrackedItem->unselected();
}

void CMobRadioMenu::onTouchEnded(eng::Touch* pTouch) {
    // The item's callback may free this menu and the item (a popup closing itself).
    eng::RefPtr<CMobRadioMenu> self(this);
    eng::MenuItem* pItem = itemForTouch(pTouch);
    if (pItem && pItem != m_pTrackedItem) {
        restoreChoice();
    } else if (eng::MenuItem* pChosen = m_pTrackedItem) {
        // Released over the tracked item or over no item: it becomes the choice
        // and keeps its selected look, the on look of the group.
        m_selectedItem = pChosen;
        // Keeps the item alive until activate() returns, should its callback remove it.
        eng::RefPtr<eng::MenuItem> held(pChosen);
        pChosen->activate();
    }
    m_pTrackedItem = nullptr;
    m_state = State::Waiting;
}

void CMobRadioMenu::onTouchCancelled(eng::Touch*) {
    restoreChoice();
    m_pTrackedItem = nullptr;
    m_state = State::Waiting;
}

void CMobRadioMenu::removeChild(eng::Node* pChild, bool bCleanup) {
    // Prevents a dangling pointer when an item is removed in the middle of a touch.
    if (pChild == m_pTrackedItem) m_pTrackedItem = nullptr;
    eng::Menu::removeChild(pChild, bCleanup);
}
