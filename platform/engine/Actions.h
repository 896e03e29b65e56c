// Actions change a node over time. Interval actions run for a duration and report isDone()
// once it has passed; instant actions finish on their first step.
#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Types.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace eng {

class Node;

// Abstract, because clone() is pure, and reference counted through Ref. Containers below hold
// their children as RefPtr and hand out plain pointers.
class Action : public Ref {
public:
    // Starting value of m_tag, so an action nobody tagged reads as -1. Giving -1 to setTag() makes
    // the action look untagged again.
    static constexpr int kInvalidTag = -1;
    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is stopped; the target is forgotten.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies progress t in 0..1.
    virtual void update(float t);
    // Null until the action has been started, and again once the target is forgotten, so check it
    // before use outside a running action.
    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // A fresh copy of the action, not started.
    virtual Action* clone() const = 0;

protected:
    Action() = default;
    // A plain pointer, unlike the RefPtr that containers use for child actions: this field does
    // not keep the node alive.
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;
};

// The common type that Sequence, Spawn and Repeat accept, which lets them mix interval and instant
// actions. RepeatForever derives from Action directly and has no duration, so it cannot be placed
// inside them.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    // Writes the field only. A Sequence that already holds this action keeps separate end times in
    // m_ends, which this call does not touch.
    void setDuration(float d) { m_duration = d; }
    // The return type narrows at each level, so a container can clone a child and store the copy
    // without a cast.
    FiniteTimeAction* clone() const override = 0;

protected:
    float m_duration = 0.0f;
};

// Keeps the running time for the interval classes below. They leave step() and the clock to this
// class and supply startWithTarget() and update(t), where t is a fraction of the duration, not
// seconds.
class ActionInterval : public FiniteTimeAction {
public:
    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    float getElapsed() const { return m_elapsed; }
    ActionInterval* clone() const override = 0;

protected:
    bool initWithDuration(float d);
    // Double, although dt and getElapsed() are float: many small frame steps are summed here, and
    // the wider type loses less to rounding.
    double m_elapsed = 0.0;
};

// Completion comes from the m_done flag rather than from time, so a zero duration does not make
// the action finished before it has stepped.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return m_done; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInstant* clone() const override = 0;

protected:
    bool m_done = false;
};

// The destination is given at init, but the starting point and the distance depend on the node,
// which is known only from startWithTarget().
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

protected:
    Vec2 m_start, m_end, m_delta;
};

// Takes an offset instead of a destination, so no end point is stored and the result depends on
// where the node stands at start.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;

protected:
    Vec2 m_start, m_delta;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    // Scale factors default to 1, the unscaled size; 0 would collapse the node.
    float m_startX = 1, m_startY = 1, m_endX = 1, m_endY = 1;
};

// Multiplies the scale at start by the factors.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleBy* clone() const override;

protected:
    // Factors, not final sizes: a node at scale 0.5 with a factor of 2 ends at 1.0, where ScaleTo
    // with 2 ends at 2.0.
    float m_startX = 1, m_startY = 1, m_byX = 1, m_byY = 1;
};

class RotateTo : public ActionInterval {
public:
    // Turns the shorter way round to the angle (degrees, clockwise).
    static RotateTo* create(float duration, float angle);
    bool init(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

protected:
    // The turn is signed and at most half a circle: going from 350 to 10 degrees is +20, not -340.
    float m_angle = 0, m_start = 0, m_delta = 0;
};

// Takes the turn itself, not a final angle, so several full circles such as 720 can be asked for,
// which RotateTo's shorter way cannot express.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    bool init(float duration, float deltaAngle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;

protected:
    float m_start = 0, m_delta = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    // Fading from 255 to 0 is a difference of -255, which fits an int but not uint8_t, so never
    // store the difference in this type.
    uint8_t m_from = 255, m_to = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    // Fixes only the end value; the starting opacity is not a parameter. This one-argument init
    // hides the two-argument one of FadeTo.
    bool init(float duration) { return FadeTo::init(duration, 255); }
    FadeIn* clone() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    // Overridden although all behaviour is inherited, so that a copy stays a FadeOut.
    FadeOut* clone() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    bool init(float duration, Color3B to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

protected:
    Color3B m_from, m_to;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    // Nothing to apply: the delay comes entirely from the elapsed time that ActionInterval counts
    // against the duration.
    void update(float) override {}
    DelayTime* clone() const override;
};

// Runs actions one after another.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    // Each child carries its own target, which the base class cannot reach because it knows
    // nothing of m_actions.
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;

protected:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    // Durations 1, 0 and 2 give ends 1, 1 and 3. An instant action shares its end with the one
    // before it, so equal neighbours are normal.
    std::vector<float> m_ends;  // cumulative end time of each
    // An index into m_actions; -1 matches no child.
    int m_current = -1;
};

// Runs actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;

protected:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    // Children end at different times: with lengths of 1 and 3 seconds the first is over at t =
    // 1/3, while updates go on until t = 1.
    std::vector<bool> m_finished;
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Sequence and Spawn inherit the interval's own test; Repeat replaces it, so a change to
    // ActionInterval::isDone() does not automatically apply here.
    bool isDone() const override;
    Repeat* clone() const override;
    // Borrowed pointer: take a reference of your own to keep the action beyond this object's life.
    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }

protected:
    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_times = 1;
    unsigned m_total = 0;
    bool m_innerStarted = false;
};

// Restarts an interval action every time it ends, until stopped; never done.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // There is no elapsed time at this level, as the base is Action; the clock is the one inside
    // m_inner.
    void step(float dt) override;
    // Waiting for this to finish would wait forever; it has to be stopped.
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    ActionInterval* getInnerAction() const { return m_inner.get(); }

protected:
    RefPtr<ActionInterval> m_inner;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn) {
        m_fn = std::move(fn);
        return true;
    }
    void update(float t) override;
    CallFunc* clone() const override;

protected:
    // Lives as long as the action, captures included. Anything captured by reference must outlive
    // it, and a captured strong reference to the action's owner would form a cycle.
    std::function<void()> m_fn;
};

// A call that receives the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    bool init(std::function<void(Node*)> fn) {
        m_fn = std::move(fn);
        return true;
    }
    void update(float t) override;
    CallFuncN* clone() const override;

protected:
    std::function<void(Node*)> m_fn;
};

class Show : public ActionInstant {
public:
    static Show* create();
    // Nothing to set up; it exists so that the class has the same create and init pair as the
    // others.
    bool init() { return true; }
    void update(float t) override;
    Show* clone() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
    Hide* clone() const override;
};

// Like Show and Hide it adds no fields, so its state is only what the base classes hold.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }
    void update(float t) override;
    RemoveSelf* clone() const override;
};

}  // namespace eng
