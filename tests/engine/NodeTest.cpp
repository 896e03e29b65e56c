// Node transforms, the tree (z-order, tags, removal with and without cleanup), display
// cascading and reference counting.
#include "EngineTestSupport.h"

using namespace eng;
using namespace enginetest;

namespace {

// Checks how nodes place themselves, order their children, pass on opacity and colour, and stay
// alive. Most tests build small trees that are never run and query them directly; the removal test
// runs a scene, since its actions and callbacks advance with the director's frames. Created nodes
// belong to the autorelease pool until it is drained, so a test that drains it, or keeps a node
// outside its parent across frames, retains what it still needs. Points are compared within a
// thousandth because rotation leaves rounding errors.
bool close(const Vec2& a, const Vec2& b) {
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
}

class NodeTest : public EngineTest {};

// A local point is taken relative to the anchor, scaled, turned and then moved to the position.
// For "scale about the anchor", (20, 20) lies (10, 10) from the anchor, doubles to (20, 20) and
// lands at (120, 120).
TEST_F(NodeTest, LocalPointsMapToTheWorld) {
    struct Case {
        const char* what;
        Vec2 position, anchor;
        Size size;
        float scaleX, scaleY, rotation;
        Vec2 local, world;
    };
    const Case cases[] = {
        {"anchor centre", {200, 300}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, {0, 0}, {150, 275}},
        {"anchor centre, far corner", {200, 300}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, {100, 50}, {250, 325}},
        {"anchor top right", {0, 0}, {1, 1}, {10, 20}, 1, 1, 0, {10, 20}, {0, 0}},
        {"scale per axis", {10, 20}, {0, 0}, {0, 0}, 2, 3, 0, {5, 5}, {20, 35}},
        {"scale about the anchor", {100, 100}, {0.5f, 0.5f}, {20, 20}, 2, 2, 0, {20, 20}, {120, 120}},
        {"quarter turn is clockwise", {0, 0}, {0, 0}, {0, 0}, 1, 1, 90, {1, 0}, {0, -1}},
        {"quarter turn, y axis", {0, 0}, {0, 0}, {0, 0}, 1, 1, 90, {0, 1}, {1, 0}},
        {"turn about the anchor", {50, 50}, {0.5f, 0.5f}, {10, 10}, 1, 1, 180, {10, 10}, {45, 45}},
        {"mirroring scale", {0, 0}, {0, 0}, {0, 0}, -1, 1, 0, {3, 4}, {-3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        EXPECT_TRUE(close(n->convertToWorldSpace(c.local), c.world));
        // The way back must undo the same steps, so every case needs a scale other than zero.
        EXPECT_TRUE(close(n->convertToNodeSpace(c.world), c.local));
    }
}

TEST_F(NodeTest, NestedTransformsCompose) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 0);
    child->setRotation(90);
    parent->addChild(child);
    Node* grandchild = Node::create();
    grandchild->setPosition(1, 0);
    child->addChild(grandchild);
    // child space (1,0) -> parent space (10,-1) -> world (120, 98)
    EXPECT_TRUE(close(child->convertToWorldSpace({1, 0}), {120, 98}));
    EXPECT_TRUE(close(grandchild->convertToWorldSpace({0, 0}), {120, 98}));
    EXPECT_TRUE(close(grandchild->convertToNodeSpace({120, 98}), {0, 0}));
    // Bounding box in the parent's space of a turned, anchored node.
    Node* box = Node::create();
    box->setContentSize({40, 20});
    box->setAnchorPoint({0.5f, 0.5f});
    box->setPosition(100, 100);
    box->setRotation(90);
    // The quarter turn swaps the sides of the 40 x 20 box around its centre (100, 100), giving x
    // 90 to 110 and y 80 to 120.
    Rect bb = box->getBoundingBox();
    EXPECT_NEAR(bb.minX(), 90, 1e-3);
    EXPECT_NEAR(bb.minY(), 80, 1e-3);
    EXPECT_NEAR(bb.size.width, 20, 1e-3);
    EXPECT_NEAR(bb.size.height, 40, 1e-3);
}

TEST_F(NodeTest, ChildrenSortByZThenArrivalAndAreFoundByTag) {
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    root->addChild(a, 5, 1);
    root->addChild(b, -1, 2);
    root->addChild(c, 5, 3);
    root->sortChildren();
    // b comes first with z -1; a and c share z 5 and keep the order in which they were added.
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{b, a, c}));
    a->setZOrder(5);  // re-setting moves it after the others of its z
    root->sortChildren();
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{b, c, a}));
    EXPECT_EQ(root->getChildByTag(3), c);
    EXPECT_EQ(root->getChildByTag(9), nullptr);
    root->removeChildByTag(2);
    EXPECT_EQ(root->getChildrenCount(), 2u);
    // b can still be read after its removal because the pool holds a reference until it is
    // drained.
    EXPECT_EQ(b->getParent(), nullptr);
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndCallbacks) {
    Scene* s = Scene::create();
    Director::instance().runWithScene(s);
    Node* kept = Node::create();
    Node* cleaned = Node::create();
    s->addChild(kept);
    s->addChild(cleaned);
    int calls = 0;
    // Both nodes get the same action and callback, so the cleanup flag is the only difference
    // between them.
    for (Node* n : {kept, cleaned}) {
        n->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
        n->schedule([&calls](float) { ++calls; }, "tick");
    }
    // Once removed, the nodes have no parent to hold them; these references keep them valid
    // through the frames below and are given back at the end.
    kept->retain();
    cleaned->retain();
    s->removeChild(kept, false);
    s->removeChild(cleaned, true);
    EXPECT_FALSE(kept->isRunning());
    // Removal without cleanup leaves the action attached but at rest, ready to resume.
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(cleaned->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(cleaned->isScheduled("tick"));
    frames(10);
    EXPECT_EQ(calls, 0);  // off the stage nothing runs
    EXPECT_EQ(kept->getPositionX(), 0.0f);
    s->addChild(kept);  // back on stage the kept work goes on
    frames(6, 0.1f);
    // Six frames of 0.1 s make six calls and 0.6 of the one-second move, so x is 60. The time
    // spent off stage does not count.
    EXPECT_EQ(calls, 6);
    EXPECT_NEAR(kept->getPositionX(), 60.0f, 1e-3);
    kept->release();
    cleaned->release();
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 128));
    child->setOpacity(128);
    // Without cascading the child shows its own values, whatever the parent has.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::white());
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // The two opacities multiply as fractions of 255: 128 * 128 / 255 is about 64. The white child
    // takes the parent's colour unchanged.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
}

// Counts its own destruction.
struct Probe : Node {
    // Shared by all probes and not reset by itself, so a test sets it to zero before counting.
    static int destroyed;
    ~Probe() override { ++destroyed; }
    static Probe* create() { return createAutoreleased<Probe>(); }
};
int Probe::destroyed = 0;

TEST_F(NodeTest, AutoreleasedNodesLiveAsLongAsAParentHoldsThem) {
    Probe::destroyed = 0;
    Node* parent = Node::create();
    // The parent comes from the pool too, and without this reference the drain below would destroy
    // it.
    parent->retain();
    Probe* kept = Probe::create();
    Probe::create();  // nobody takes it
    parent->addChild(kept);
    // One reference is the pool's, the other the parent's.
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    // Draining drops the pool's references: the probe nobody took is destroyed, the kept one falls
    // from 2 to 1.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Probe::destroyed, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    // The parent held the last reference, so this destroys the probe and the pointer must not be
    // used afterwards.
    parent->removeChild(kept);
    EXPECT_EQ(Probe::destroyed, 2);
    parent->release();
}

}  // namespace
