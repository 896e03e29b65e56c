// Menus: a layer of items that selects the item under a touch, activates it when the finger
// lifts over it, and drops the selection when the finger moves off it.
#pragma once

#include "platform/engine/Keys.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace eng {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;
    static MenuItem* create(Callback callback = {});
    bool init(Callback callback);
    using Node::init;

    // Runs the callback (when enabled).
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    bool isSelected() const { return m_selected; }
    void setCallback(Callback callback) { m_callback = std::move(callback); }
    // The item's area in its parent's space (used to find the item under a touch).
    Rect rect() const;
    // True when the world point lies on the item (its transform taken into account).
    bool containsWorldPoint(const Vec2& p) const;
    // Keyboard shortcuts (eng::Key codes): a key press is a press of this item while it is
    // visible and enabled in the running scene (KeyPresses).
    void setShortcutKeys(std::initializer_list<int> keys) { m_shortcutKeys.assign(keys); }
    bool hasShortcutKey(int key) const;

protected:
    Callback m_callback;
    std::vector<int> m_shortcutKeys;
    bool m_enabled = true;
    bool m_selected = false;
};

// An item made of nodes: the normal one, shown while selected the selected one (or the normal
// when none), while disabled the disabled one (or the normal when none).
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  Callback callback = {});
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback);
    using MenuItem::init;

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

protected:
    void updateImagesVisibility();
    Node* m_normal = nullptr;  // children of the item
    Node* m_selectedImage = nullptr;
    Node* m_disabled = nullptr;
};

// An item from image files; an empty name leaves that state without an image.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled = {}, Callback callback = {});
    static MenuItemImage* create(const std::string& normal, const std::string& selected, Callback callback);
    bool initWithNormalImage(const std::string& normal, const std::string& selected,
                             const std::string& disabled, Callback callback);
};

// Process-wide defaults of text menu items (font file and size); kept for callers that set them.
class MenuItemFont {
public:
    static void setFontSize(int size);
    static int fontSize();
    static void setFontName(const std::string& name);
    static const std::string& fontName();
};

class Menu : public Layer {
public:
    static constexpr int kDefaultTouchPriority = -128;
    enum class State {
        Waiting,
        TrackingTouch
    };

    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool initWithArray(const std::vector<MenuItem*>& items);
    bool init() override;

    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    // The enabled, visible item under a touch (front-most first), or null. A touch aimed at an
    // item (a key's) finds that item only.
    MenuItem* itemForTouch(Touch* touch);
    MenuItem* getSelectedItem() const { return m_selectedItem; }
    State getState() const { return m_state; }
    // Lays the items out in a column / row centred on the menu's origin, `padding` apart.
    void alignItemsVertically(float padding = 5.0f);
    void alignItemsHorizontally(float padding = 5.0f);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;
    using Node::removeChild;

protected:
    bool m_enabled = true;
    State m_state = State::Waiting;
    MenuItem* m_selectedItem = nullptr;
};

}  // namespace eng
