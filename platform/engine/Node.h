// The scene graph node: transform (position, anchor, content size, scale, rotation), tree
// (children by z-order, tags), display state (visibility, opacity, colour tint, optionally
// cascading to children), actions and scheduled callbacks.
#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Action;
class Renderer;

class Node : public Ref {
public:
    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // ---- transform -----------------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    // Anchor in fractions of the content size (0,0 bottom left .. 1,1 top right).
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchor; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setScale(float s);
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Degrees, clockwise on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }

    // Local to parent: translate(position) * rotate * scale * translate(-anchor in points).
    Affine getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Bounding box of the content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // ---- display ---------------------------------------------------------------------
    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_opacity; }
    // Opacity after multiplying in the ancestors that cascade to this node.
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_color; }
    Color3B getDisplayedColor() const;
    // When enabled, this node's opacity (colour) multiplies into its children's.
    void setCascadeOpacityEnabled(bool on) { m_cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool on) { m_cascadeColor = on; }
    bool isCascadeColorEnabled() const { return m_cascadeColor; }

    // ---- tree ------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // cleanup stops the child's actions and scheduled callbacks (and its subtree's).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    virtual void reorderChild(Node* child, int zOrder);
    void setZOrder(int z);
    int getZOrder() const { return m_zOrder; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

    // ---- life cycle ----------------------------------------------------------------
    // Called when the node joins a running scene (and for every child).
    virtual void onEnter();
    // Called after a transition into the node's scene has finished.
    virtual void onEnterTransitionDidFinish();
    // Called when a transition out of the node's scene starts.
    virtual void onExitTransitionDidStart();
    // Called when the node leaves the running scene.
    virtual void onExit();
    // Stops actions and scheduled callbacks of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // ---- actions -------------------------------------------------------------------
    // Starts `action` on this node (the node's action list retains it) and returns it.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- scheduling ----------------------------------------------------------------
    // Per-frame update: calls update(dt) every frame while the node runs.
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    virtual void update(float dt);
    void schedule(Scheduler::Callback fn, const std::string& key, float interval = 0.0f,
                  unsigned repeat = Scheduler::kRepeatForever, float delay = 0.0f);
    void scheduleOnce(Scheduler::Callback fn, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pauses / resumes this node's actions and scheduled callbacks.
    void pause();
    void resume();

    // ---- drawing -------------------------------------------------------------------
    // Draws the subtree with `parentTransform` as the parent's node-to-world transform.
    virtual void visit(Renderer& renderer, const Affine& parentTransform, bool parentVisible = true);
    // Draws the subtree where it stands: uses the parent's current world transform. Custom
    // draw code may call this on (hidden or not) children it positions itself.
    void visit(Renderer& renderer);
    // Draws this node only; `getWorldTransform()` is valid here.
    virtual void draw(Renderer& renderer);
    // Node-to-world transform computed by the latest visit.
    const Affine& getWorldTransform() const { return m_worldTransform; }
    // Children sorted for drawing (z-order, then order of arrival).
    void sortChildren();

protected:
    void visitChildren(Renderer& renderer, bool before);
    void setParent(Node* parent) { m_parent = parent; }
    void detachChild(Node* child, size_t index, bool cleanup);

    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    bool m_visible = true;
    uint8_t m_opacity = 255;
    Color3B m_color;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;
    int m_zOrder = 0;
    int m_tag = -1;
    unsigned m_orderOfArrival = 0;
    bool m_reorderDirty = false;
    bool m_running = false;
    std::string m_name;
    void* m_userData = nullptr;
    Node* m_parent = nullptr;
    std::vector<Node*> m_children;
    Affine m_worldTransform;
};

}  // namespace eng
