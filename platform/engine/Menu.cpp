/*
 * Menu items and the menu that drives them by touch. A Menu goes from Waiting to TrackingTouch
 * when a touch begins on an item, moves the selection as the finger moves, and returns to Waiting
 * when the touch ends, is cancelled or the menu leaves the scene; only an ended touch activates
 * the item. Items keep their own enabled and selected flags, and sprite items turn each change of
 * these into which of their images is visible. Callbacks may remove the item or the menu, so both
 * are held while one runs.
 */
#include "platform/engine/Menu.h"

#include "platform/engine/Director.h"

#include <algorithm>

namespace eng {

// ---- items ------------------------------------------------------------------------------

MenuItem* MenuItem::create(Callback callback) {
    return createAutoreleased<MenuItem>(std::move(callback));
}

bool MenuItem::init(Callback callback) {
    m_anchor = Vec2(0.5f, 0.5f);
    m_cascadeOpacity = true;
    m_cascadeColor = true;
    m_callback = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!m_enabled || !m_callback) return;
    RefPtr<MenuItem> self(this);  // the callback may remove this item
    // A copy is called, because the callback may set a new callback on this item and so destroy
    // the function that is running.
    Callback cb = m_callback;
    cb(this);
}

void MenuItem::selected() {
    m_selected = true;
}
void MenuItem::unselected() {
    m_selected = false;
}
void MenuItem::setEnabled(bool on) {
    m_enabled = on;
}

Rect MenuItem::rect() const {
    return getBoundingBox();
}

bool MenuItem::containsWorldPoint(const Vec2& p) const {
    // Testing in the item's own space makes this right for rotated and scaled items too. Points on
    // the edges count as inside.
    Vec2 local = convertToNodeSpace(p);
    return local.x >= 0 && local.y >= 0 && local.x <= m_contentSize.width && local.y <= m_contentSize.height;
}

bool MenuItem::hasShortcutKey(int key) const {
    return std::find(m_shortcutKeys.begin(), m_shortcutKeys.end(), key) != m_shortcutKeys.end();
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = new MenuItemSprite();
    if (!item->initWithNormalSprite(normal, selected, disabled, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

// Each image may be null; without a normal image the content size is not set here.
bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback) {
    MenuItem::init(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

namespace {
void placeImage(Node* item, Node* image) {
    // All images share the item's lower left corner, so images of different sizes line up there
    // and not at their centres.
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    item->addChild(image, 0);
}
}  // namespace

void MenuItemSprite::setNormalImage(Node* image) {
    if (image == m_normal) return;
    if (m_normal) removeChild(m_normal, true);
    m_normal = image;
    if (image) {
        placeImage(this, image);
        // Only the normal image sets the item's size, and with it the area that takes touches.
        // Setting a null image keeps the earlier size.
        setContentSize(image->getContentSize());
    }
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    if (image == m_selectedImage) return;
    if (m_selectedImage) removeChild(m_selectedImage, true);
    m_selectedImage = image;
    if (image) placeImage(this, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    if (image == m_disabled) return;
    if (m_disabled) removeChild(m_disabled, true);
    m_disabled = image;
    if (image) placeImage(this, image);
    updateImagesVisibility();
}

// Must run after any change of the flags or images, as visibility is not worked out anywhere else.
// At most one image is shown, and the normal one stands in for a missing one: a selected item
// without a selected image keeps showing its normal image.
void MenuItemSprite::updateImagesVisibility() {
    if (m_enabled) {
        if (m_normal) m_normal->setVisible(!(m_selected && m_selectedImage));
        if (m_selectedImage) m_selectedImage->setVisible(m_selected);
        if (m_disabled) m_disabled->setVisible(false);
    } else if (m_disabled) {
        if (m_normal) m_normal->setVisible(false);
        if (m_selectedImage) m_selectedImage->setVisible(false);
        m_disabled->setVisible(true);
    } else {
        if (m_normal) m_normal->setVisible(true);
        if (m_selectedImage) m_selectedImage->setVisible(false);
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    updateImagesVisibility();
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    auto* item = new MenuItemImage();
    if (!item->initWithNormalImage(normal, selected, disabled, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
    return create(normal, selected, std::string(), std::move(callback));
}

bool MenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, Callback callback) {
    Sprite* n = normal.empty() ? nullptr : Sprite::create(normal);
    // The normal image is required, so an empty name or a failed load makes create return null.
    // The other two may be missing.
    if (!n) return false;
    Sprite* s = selected.empty() ? nullptr : Sprite::create(selected);
    Sprite* d = disabled.empty() ? nullptr : Sprite::create(disabled);
    return initWithNormalSprite(n, s, d, std::move(callback));
}

namespace {
int g_menuFontSize = 32;
std::string& menuFontName() {
    // A static inside the function is built on first use, so the name can be set even while other
    // globals are still being initialised.
    static std::string name;
    return name;
}
}  // namespace

void MenuItemFont::setFontSize(int size) {
    g_menuFontSize = size;
}
int MenuItemFont::fontSize() {
    return g_menuFontSize;
}
void MenuItemFont::setFontName(const std::string& name) {
    menuFontName() = name;
}
const std::string& MenuItemFont::fontName() {
    return menuFontName();
}

// ---- menu -------------------------------------------------------------------------------

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* m = new Menu();
    if (!m->initWithArray(items)) {
        delete m;
        return nullptr;
    }
    m->autorelease();
    return m;
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    Layer::init();
    m_touchPriority = kDefaultTouchPriority;
    m_swallowsTouches = true;
    m_touchEnabled = true;
    m_cascadeOpacity = true;
    m_cascadeColor = true;
    // Later items get a higher z and so lie in front. Null entries are skipped and use up no z
    // value.
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);
    m_selectedItem = nullptr;
    m_state = State::Waiting;
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) {
    // Sorting first puts the children in drawing order, so the backward walk meets the front-most
    // item first.
    sortChildren();
    const Vec2 p = touch->getLocation();
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        // For an aimed touch the other items are passed over, but the aimed one must still be
        // visible, enabled and under the point.
        if (touch->getAimedAt() && item != touch->getAimedAt()) continue;
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(p)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // Refusing while a touch is tracked means that a second finger cannot take over the selection.
    if (m_state != State::Waiting || !m_visible || !m_enabled) return false;
    // A hidden ancestor hides the menu without changing its own flag, so the whole chain has to be
    // looked at.
    for (Node* p = m_parent; p; p = p->getParent())
        if (!p->isVisible()) return false;
    m_selectedItem = itemForTouch(touch);
    if (!m_selectedItem) return false;
    m_state = State::TrackingTouch;
    m_selectedItem->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (m_state != State::TrackingTouch) return;
    // The finger may slide from one item to another, which takes over the selection. Off all items
    // the selection is null, but tracking goes on, so sliding back selects again.
    MenuItem* current = itemForTouch(touch);
    if (current == m_selectedItem) return;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = current;
    if (m_selectedItem) m_selectedItem->selected();
}

void Menu::onTouchEnded(Touch*) {
    if (m_state != State::TrackingTouch) return;
    // Set before the callback runs, so the menu is ready for a new touch even if the callback
    // leads to one.
    m_state = State::Waiting;
    MenuItem* item = m_selectedItem;
    // The finger lifted off all items, or the selected item was removed during the touch.
    if (!item) return;
    // The item's callback may close the menu: both stay alive until it returns.
    RefPtr<Menu> self(this);
    RefPtr<MenuItem> held(item);
    // The item goes back to its normal look before its callback runs. Should it have been disabled
    // during the touch, activate does nothing.
    item->unselected();
    item->activate();
}

void Menu::onTouchCancelled(Touch*) {
    if (m_state != State::TrackingTouch) return;
    if (m_selectedItem) m_selectedItem->unselected();
    m_state = State::Waiting;
}

void Menu::onExit() {
    // Were the menu to leave while still tracking, it would refuse touches after coming back,
    // since onTouchBegan needs Waiting.
    if (m_state == State::TrackingTouch) {
        if (m_selectedItem) m_selectedItem->unselected();
        m_state = State::Waiting;
        m_selectedItem = nullptr;
    }
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Forgets the item before it may be destroyed, so that a touch still going on does not reach
    // it through the old pointer.
    if (child == m_selectedItem) m_selectedItem = nullptr;
    Layer::removeChild(child, cleanup);
}

void Menu::alignItemsVertically(float padding) {
    // Starts at minus one padding because the loop adds one for each item, though gaps lie only
    // between them. Heights 40 and 20 with padding 5 give 65.
    float height = -padding;
    for (Node* c : m_children) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2.0f;
    for (Node* c : m_children) {
        float h = c->getContentSize().height * c->getScaleY();
        // The position is the item's middle, which fits the centred anchor that MenuItem::init
        // sets. In the example the first item goes to 32.5 - 20 = 12.5 and the second to -22.5.
        c->setPosition(0, y - h / 2.0f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* c : m_children) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2.0f;
    for (Node* c : m_children) {
        float w = c->getContentSize().width * c->getScaleX();
        // Runs from left to right in child order: widths 40 and 20 with padding 5 start at -32.5
        // and put the centres at -12.5 and 22.5.
        c->setPosition(x + w / 2.0f, 0);
        x += w + padding;
    }
}

}  // namespace eng
