// Action timing under forced frame times, composition, stopping, pausing and the scheduler.
#include "EngineTestSupport.h"

using namespace eng;
using namespace enginetest;

namespace {

// Steps a small scene by forced frame times and checks where actions and scheduled callbacks have
// brought a node. Each test runs actions on the fixture's node, advances a counted number of
// frames and compares the node's state with the time passed. Actions that are looked at after they
// end are retained first and released at the end.
class ActionTest : public EngineTest {
protected:
    // Not retained by the fixture: the running scene holds it as a child, so a test that removes
    // it must retain it first.
    Node* node = nullptr;
    void SetUp() override {
        // The base set-up comes first, before the scene is handed to the Director.
        EngineTest::SetUp();
        Scene* s = Scene::create();
        Director::instance().runWithScene(s);
        node = Node::create();
        s->addChild(node);
    }
};

TEST_F(ActionTest, MoveIsDoneExactlyWhenItsTimeHasPassed) {
    struct Case {
        float dt;
        // The last frame count short of 0.3 s and the first to reach it: at 0.02 s, 14 frames make
        // 0.28 s and 15 make 0.3 s.
        int notDoneFrames, doneFrames;
    } cases[] = {{0.02f, 14, 15}, {1.0f / 60.0f, 17, 18}, {0.1f, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        node->setPosition(0, 0);
        Action* move = node->runAction(MoveTo::create(0.3f, Vec2(300, 60)));
        // A finished action leaves the node's running actions, so without this hold isDone() below
        // could read a freed object.
        move->retain();
        frames(c.notDoneFrames, c.dt);
        EXPECT_FALSE(move->isDone());
        // 300 units in 0.3 s is 1000 a second: 14 frames of 0.02 s give x = 280.
        EXPECT_NEAR(node->getPositionX(), 1000.0f * c.dt * c.notDoneFrames, 0.01);
        frames(c.doneFrames - c.notDoneFrames, c.dt);
        EXPECT_TRUE(move->isDone());
        // Compared exactly: the move must end on its target, not on a sum of rounded steps.
        EXPECT_EQ(node->getPosition(), Vec2(300, 60));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        move->release();
    }
}

TEST_F(ActionTest, SequenceRunsItsStepsInTurn) {
    std::vector<std::string> log;
    node->runAction(Sequence::create(
        {MoveBy::create(0.2f, Vec2(100, 0)),
         CallFunc::create([&] { log.push_back("call at " + std::to_string(node->getPositionX())); }),
         FadeTo::create(0.1f, 0), DelayTime::create(0.1f), CallFunc::create([&] { log.push_back("end"); })}));
    frames(9, 0.02f);  // 0.18 s
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(node->getOpacity(), 255);
    frames(1, 0.02f);  // 0.2 s
    ASSERT_EQ(log.size(), 1u);
    // The callback runs in the frame that ends the move and already sees its final position.
    EXPECT_EQ(log[0], "call at 100.000000");
    frames(5, 0.02f);  // 0.3 s: faded, waiting
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(log.size(), 1u);
    frames(5, 0.02f);  // 0.4 s
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestPart) {
    Action* both = node->runAction(Spawn::create({ScaleTo::create(0.1f, 2.0f), RotateBy::create(0.3f, 90)}));
    both->retain();
    frames(5, 0.02f);
    EXPECT_EQ(node->getScale(), 2.0f);
    // After 0.1 s of 0.3 s the turn is at 90 / 3 = 30 degrees, while the shorter scaling is
    // complete.
    EXPECT_NEAR(node->getRotation(), 30, 1e-3);
    EXPECT_FALSE(both->isDone());
    frames(10, 0.02f);
    EXPECT_TRUE(both->isDone());
    EXPECT_NEAR(node->getRotation(), 90, 1e-4);
    both->release();
}

TEST_F(ActionTest, RepeatCountsAndRepeatForeverRunsUntilStopped) {
    Action* thrice = node->runAction(Repeat::create(MoveBy::create(0.1f, Vec2(10, 0)), 3));
    thrice->retain();
    frames(25, 0.01f);
    EXPECT_FALSE(thrice->isDone());
    // 0.25 s is two and a half moves of 10 units. Each repeat starts where the last one ended, so
    // the distances add up.
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
    frames(5, 0.01f);
    EXPECT_TRUE(thrice->isDone());
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    thrice->release();

    Action* pulse = node->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.5f, 0.5f), ScaleTo::create(0.5f, 1.5f)})));
    pulse->retain();
    frames(600, 1.0f / 60.0f);  // 10 s
    EXPECT_FALSE(pulse->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(15, 1.0f / 60.0f);  // 10.25 s: half way down the first half of a cycle
    // Each cycle lasts 1 s and ends at 1.5. A quarter second into the next, the scale is half way
    // from 1.5 to 0.5, which is 1.0.
    EXPECT_NEAR(node->getScale(), 1.0f, 0.02);
    node->stopAction(pulse);
    float held = node->getScale();
    frames(30);
    EXPECT_EQ(node->getScale(), held);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    pulse->release();
}

TEST_F(ActionTest, StoppingByTagOrAllAndPausingTheNode) {
    Action* a = MoveBy::create(1.0f, Vec2(100, 0));
    a->setTag(7);
    node->runAction(a);
    node->runAction(FadeOut::create(1.0f));
    EXPECT_EQ(node->getActionByTag(7), a);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->pause();
    frames(10, 0.05f);
    EXPECT_EQ(node->getOpacity(), 255);
    node->resume();
    frames(10, 0.05f);
    // The half second spent paused is not made up: only the 0.5 s after resuming counts, so about
    // half of 255 is left.
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The move was stopped by its tag before any frame ran, so it never shifted the node.
    EXPECT_EQ(node->getPositionX(), 0.0f);
}

TEST_F(ActionTest, ACallbackMayStopItsOwnSequenceOrRemoveItsNode) {
    // RemoveSelf drops the scene's hold on the node, and this one keeps it alive for the
    // getParent() check.
    node->retain();
    node->runAction(Sequence::create(
        {CallFunc::create([&] { node->stopAllActions(); }), MoveBy::create(0.1f, Vec2(5, 0))}));
    frames(10, 0.02f);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    node->runAction(Sequence::create({DelayTime::create(0.05f), RemoveSelf::create()}));
    frames(3, 0.02f);
    EXPECT_EQ(node->getParent(), nullptr);
    node->release();
}

TEST_F(ActionTest, ScheduledCallbacksKeepTheirIntervalsAndCounts) {
    struct Counter : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    auto* c = new Counter();
    node->addChild(c);
    // The parent now holds the counter, so the reference from new is given up and c stays usable
    // while it is a child.
    c->release();
    c->scheduleUpdate();
    int ticks = 0, once = 0;
    c->schedule([&](float) { ++ticks; }, "tick", 0.5f, 2);  // first call and two repeats
    c->scheduleOnce([&](float) { ++once; }, "once", 0.25f);
    // 5 s would fit ten intervals of 0.5 s, so the 3 ticks show that the repeat count ends the
    // schedule.
    frames(100, 0.05f);  // 5 s
    EXPECT_EQ(c->updates, 100);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(once, 1);
    c->unscheduleUpdate();
    frames(5, 0.05f);
    EXPECT_EQ(c->updates, 100);
}

}  // namespace
