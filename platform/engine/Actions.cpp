/*
 * Changes nodes over time. An interval action's step adds up time and turns it into a progress
 * from 0 to 1, which update applies between start values read in startWithTarget and the end
 * values. Sequence, Spawn and Repeat turn that progress back into seconds and drive their children
 * through update with a progress of their own, while RepeatForever steps its child directly. Any
 * update may run a callback that stops the whole action, so these containers compare m_target with
 * the node they began with before going on. clone builds a fresh action from the settings and
 * takes over no progress.
 */
#include "platform/engine/Actions.h"

#include "platform/engine/Node.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Frames of a forced length add up with rounding; a duration counts as reached within this.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

// ---- base -------------------------------------------------------------------------------

bool Action::isDone() const {
    // Without an override, an action counts as done right after its first step.
    return true;
}
void Action::startWithTarget(Node* target) {
    m_originalTarget = m_target = target;
}
// m_originalTarget stays set, since ActionManager still finds the node's entry by it after a stop.
void Action::stop() {
    m_target = nullptr;
}
void Action::step(float) {}
void Action::update(float) {}

// A negative duration becomes 0, which makes the action finish in its first step.
bool ActionInterval::initWithDuration(float d) {
    m_duration = std::max(d, 0.0f);
    m_elapsed = 0.0;
    return true;
}

// Uses the same tolerance as step, so the step that hands 1 to update is also the one after which
// the action is done.
bool ActionInterval::isDone() const {
    return m_elapsed + kTimeEpsilon >= m_duration;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0.0;
}

// A 0.5 s action stepped by 0.25 s gets progress 0.5, then 1. Within the tolerance of the end,
// progress is set to exactly 1, because containers and MoveTo test for t >= 1 and a value like
// 0.99999 would miss that.
void ActionInterval::step(float dt) {
    m_elapsed += dt;
    float t = 1.0f;
    if (m_duration > 0.0f) {
        t = static_cast<float>(m_elapsed / m_duration);
        if (m_elapsed + kTimeEpsilon >= m_duration) t = 1.0f;
    }
    update(std::clamp(t, 0.0f, 1.0f));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

// Only a direct step sets m_done. Inside a sequence or spawn just update is called, and the
// container itself keeps track of what has finished.
void ActionInstant::step(float) {
    m_done = true;
    update(1.0f);
}

// ---- move -------------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}
bool MoveTo::init(float duration, const Vec2& position) {
    m_end = position;
    return initWithDuration(duration);
}
void MoveTo::startWithTarget(Node* target) {
    // The base call comes first because it sets m_target; the start position is read now, not at
    // creation, so the action begins wherever the node is by then.
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
    m_delta = m_end - m_start;
}
void MoveTo::update(float t) {
    // The last update sets the stored end point itself, as start plus delta can miss it by
    // rounding.
    if (m_target) m_target->setPosition(t >= 1.0f ? m_end : m_start + m_delta * t);
}
MoveTo* MoveTo::clone() const {
    return MoveTo::create(m_duration, m_end);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}
bool MoveBy::init(float duration, const Vec2& delta) {
    m_delta = delta;
    return initWithDuration(duration);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}
// The position is worked out from m_start each time, not added to the last one. Rounding does not
// pile up, but a position set by others while this runs is overwritten at the next update.
void MoveBy::update(float t) {
    if (m_target) m_target->setPosition(m_start + m_delta * t);
}
MoveBy* MoveBy::clone() const {
    return MoveBy::create(m_duration, m_delta);
}

// ---- scale ------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return createAutoreleased<ScaleTo>(duration, scale, scale);
}
ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return createAutoreleased<ScaleTo>(duration, sx, sy);
}
bool ScaleTo::init(float duration, float sx, float sy) {
    m_endX = sx;
    m_endY = sy;
    return initWithDuration(duration);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (!m_target) return;
    m_target->setScaleX(m_startX + (m_endX - m_startX) * t);
    m_target->setScaleY(m_startY + (m_endY - m_startY) * t);
}
ScaleTo* ScaleTo::clone() const {
    return ScaleTo::create(m_duration, m_endX, m_endY);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return createAutoreleased<ScaleBy>(duration, scale, scale);
}
ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    return createAutoreleased<ScaleBy>(duration, sx, sy);
}
bool ScaleBy::init(float duration, float sx, float sy) {
    m_byX = sx;
    m_byY = sy;
    return initWithDuration(duration);
}
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}
// Blends the factor, not the scale: a start of 2 with a factor of 3 gives 2 * (1 + 2 * 0.5) = 4
// halfway and 6 at the end.
void ScaleBy::update(float t) {
    if (!m_target) return;
    m_target->setScaleX(m_startX * (1.0f + (m_byX - 1.0f) * t));
    m_target->setScaleY(m_startY * (1.0f + (m_byY - 1.0f) * t));
}
ScaleBy* ScaleBy::clone() const {
    return ScaleBy::create(m_duration, m_byX, m_byY);
}

// ---- rotate -----------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float angle) {
    return createAutoreleased<RotateTo>(duration, angle);
}
bool RotateTo::init(float duration, float angle) {
    m_angle = angle;
    return initWithDuration(duration);
}
// Turns the shorter way round. From 350 to 10 the raw difference is -340, which becomes +20, so
// the node ends at 370, the same direction as 10. The start is first reduced to less than one full
// turn, so a node at 725 goes on from 5.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = std::fmod(target->getRotation(), 360.0f);
    m_delta = std::fmod(m_angle - m_start, 360.0f);
    if (m_delta > 180.0f) m_delta -= 360.0f;
    if (m_delta < -180.0f) m_delta += 360.0f;
}
void RotateTo::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}
RotateTo* RotateTo::clone() const {
    return RotateTo::create(m_duration, m_angle);
}

RotateBy* RotateBy::create(float duration, float delta) {
    return createAutoreleased<RotateBy>(duration, delta);
}
bool RotateBy::init(float duration, float delta) {
    m_delta = delta;
    return initWithDuration(duration);
}
// No reduction to a single turn here: a delta of 720 makes two full rounds, and the sign gives the
// direction.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}
void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}
RotateBy* RotateBy::clone() const {
    return RotateBy::create(m_duration, m_delta);
}

// ---- fade and tint ----------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}
bool FadeTo::init(float duration, uint8_t opacity) {
    m_to = opacity;
    return initWithDuration(duration);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}
void FadeTo::update(float t) {
    if (!m_target) return;
    float v = m_from + (static_cast<float>(m_to) - m_from) * t;
    // Rounds to the nearest step instead of cutting off: halfway from 0 to 255 is 127.5, which
    // becomes 128. The clamp keeps the value in range before it is narrowed to a byte.
    m_target->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))));
}
FadeTo* FadeTo::clone() const {
    return FadeTo::create(m_duration, m_to);
}

FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>(duration);
}
FadeIn* FadeIn::clone() const {
    return FadeIn::create(m_duration);
}
FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>(duration);
}
FadeOut* FadeOut::clone() const {
    return FadeOut::create(m_duration);
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return createAutoreleased<TintTo>(duration, Color3B(r, g, b));
}
bool TintTo::init(float duration, Color3B to) {
    m_to = to;
    return initWithDuration(duration);
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}
void TintTo::update(float t) {
    if (!m_target) return;
    // Works in float, so a falling channel does not wrap: 200 to 100 at a quarter of the way is
    // 175. With t in 0..1 the result stays between the two bytes and needs no clamp.
    auto mix = [t](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
    };
    m_target->setColor(Color3B(mix(m_from.r, m_to.r), mix(m_from.g, m_to.g), mix(m_from.b, m_to.b)));
}
TintTo* TintTo::clone() const {
    return TintTo::create(m_duration, m_to.r, m_to.g, m_to.b);
}

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>(duration);
}
DelayTime* DelayTime::clone() const {
    return DelayTime::create(m_duration);
}

// ---- sequence ---------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}
Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create({first, second});
}

// m_ends holds running totals, one for each action kept: durations 1, 0 and 2 give ends 1, 1 and
// 3. Null entries are skipped, and a list with nothing left fails, so m_actions[0] exists whenever
// update runs on an initialized sequence.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0.0f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        m_actions.emplace_back(a);
        total += a->getDuration();
        m_ends.push_back(total);
    }
    if (m_actions.empty()) return false;
    return initWithDuration(total);
}

Sequence::~Sequence() = default;

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // -1 means that no child has started. The first one starts in the first update, and later ones
    // when their turn comes, so each reads the state its predecessors left on the node.
    m_current = -1;
}

// Just the child under way can need stopping: earlier ones were stopped when they finished, and
// later ones have not started. After the last child m_current equals the count, which the range
// test allows for.
void Sequence::stop() {
    if (m_current >= 0 && m_current < static_cast<int>(m_actions.size()) && m_actions[m_current]->getTarget())
        m_actions[m_current]->stop();
    ActionInterval::stop();
}

// One call may finish several children. With ends 1, 1 and 3 and progress 0.5, the time is 1.5:
// the first child gets its final update, the zero-length one runs, and the third starts and gets
// (1.5 - 1) / 2 = 0.25. No child is skipped, however long the frame was.
void Sequence::update(float t) {
    Node* target = m_target;
    if (!target) return;
    // At full progress the remaining children all finish, without comparing times that may differ
    // by rounding.
    const bool last = t >= 1.0f;
    const double now = last ? m_duration : t * static_cast<double>(m_duration);
    const int count = static_cast<int>(m_actions.size());
    if (m_current < 0) {
        m_current = 0;
        m_actions[0]->startWithTarget(target);
        if (m_target != target) return;  // a call stopped this sequence
    }
    // Finish every action whose end has been reached, then advance the one under way.
    while (m_current < count) {
        FiniteTimeAction* a = m_actions[m_current].get();
        double start = m_current == 0 ? 0.0 : m_ends[m_current - 1];
        double end = m_ends[m_current];
        if (!last && now + kTimeEpsilon < end) {
            double d = end - start;
            a->update(d <= 0.0 ? 1.0f : std::clamp(static_cast<float>((now - start) / d), 0.0f, 1.0f));
            return;
        }
        // A child gets progress 1 before its stop, so its end value is applied even when a long
        // frame jumps past the end.
        a->update(1.0f);
        if (m_target != target) return;
        // Stopped before the next child starts, so that stop() finds at most one child with a
        // target.
        a->stop();
        if (++m_current >= count) return;
        m_actions[m_current]->startWithTarget(target);
        if (m_target != target) return;
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : m_actions) copies.push_back(a->clone());
    return Sequence::create(copies);
}

// ---- spawn ------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}
Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.0f;
    for (auto* a : actions) {
        if (!a) continue;
        m_actions.emplace_back(a);
        // The longest child sets the duration, and shorter ones finish on the way.
        longest = std::max(longest, a->getDuration());
    }
    if (m_actions.empty()) return false;
    return initWithDuration(longest);
}

Spawn::~Spawn() = default;

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Cleared for every new start, so a spawn inside a repeat runs all its children again in each
    // round.
    m_finished.assign(m_actions.size(), false);
    for (const auto& a : m_actions) a->startWithTarget(target);
}

// Children that finished were already stopped by update and are passed over.
void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i)
        if (!m_finished[i] && m_actions[i]->getTarget()) m_actions[i]->stop();
    ActionInterval::stop();
}

// Each child gets progress by its own duration: 1 s into a spawn of 1 s and 2 s children, the
// first gets 1 and is finished, the second 0.5. The loop ends early if a child's update stops this
// spawn.
void Spawn::update(float t) {
    Node* target = m_target;
    double now = t >= 1.0f ? m_duration : t * static_cast<double>(m_duration);
    for (size_t i = 0; i < m_actions.size() && m_target == target; ++i) {
        if (m_finished[i]) continue;
        FiniteTimeAction* a = m_actions[i].get();
        float d = a->getDuration();
        // A child without a duration gets 1 at once, which also avoids dividing by zero.
        float local = (d <= 0.0f || now + kTimeEpsilon >= d) ? 1.0f : static_cast<float>(now / d);
        a->update(local);
        if (local >= 1.0f) {
            m_finished[i] = true;
            a->stop();
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : m_actions) copies.push_back(a->clone());
    return Spawn::create(copies);
}

// ---- repeat -----------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    // Zero rounds are refused, so an initialized repeat has at least one round to run.
    if (!action || times == 0) return false;
    m_inner = action;
    m_times = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat::~Repeat() = default;

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_total = 0;
    m_inner->startWithTarget(target);
    m_innerStarted = true;
}

void Repeat::stop() {
    // Between two rounds the inner action is already stopped; the flag and the target test keep it
    // from being stopped twice.
    if (m_innerStarted && m_inner->getTarget()) m_inner->stop();
    m_innerStarted = false;
    ActionInterval::stop();
}

// Goes by finished rounds instead of elapsed time, so the action is not dropped while a round is
// still owed.
bool Repeat::isDone() const {
    return m_total >= m_times;
}

// With a 1 s inner action, 3 rounds and a time of 2.5 s, rounds one and two are completed in turn
// and the third gets progress 0.5. Each round has its own start and stop, so a MoveBy goes on from
// where the last round ended.
void Repeat::update(float t) {
    Node* target = m_target;
    if (!target) return;
    double d = m_inner->getDuration();
    double now = t >= 1.0f ? m_duration : t * static_cast<double>(m_duration);
    while (m_total < m_times) {
        double end = d * (m_total + 1);
        // An inner action of zero length cannot be placed in time, so all its remaining rounds run
        // in this one update: five rounds of a callback make five calls in one frame.
        if (now + kTimeEpsilon >= end || d <= 0.0) {
            m_inner->update(1.0f);
            if (m_target != target) return;
            m_inner->stop();
            ++m_total;
            m_innerStarted = false;
            if (m_total < m_times) {
                m_inner->startWithTarget(target);
                m_innerStarted = true;
            }
        } else {
            m_inner->update(static_cast<float>((now - d * m_total) / d));
            break;
        }
    }
}

Repeat* Repeat::clone() const {
    return Repeat::create(m_inner->clone(), m_times);
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    m_inner = action;
    return true;
}

RepeatForever::~RepeatForever() = default;

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (m_inner->getTarget()) m_inner->stop();
    Action::stop();
}

// The time past the end goes into the next round: if a 1 s action has reached 1.02 s, the new
// round begins with a step of 0.02 s, so the loop keeps time. At most one restart happens per
// step, and a larger surplus stays in the inner action's elapsed time for the next step. An inner
// action of zero length runs once per step.
void RepeatForever::step(float dt) {
    Node* target = m_target;
    if (!target) return;
    m_inner->step(dt);
    // The inner step may have stopped this action; restarting the inner one would then set it
    // going again on a node it was taken off.
    if (m_target != target) return;
    if (m_inner->isDone()) {
        double over = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        m_inner->startWithTarget(target);
        if (over > 0.0 && m_inner->getDuration() > 0.0f) m_inner->step(static_cast<float>(over));
    }
}

RepeatForever* RepeatForever::clone() const {
    return RepeatForever::create(m_inner->clone());
}

// ---- instant ----------------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> fn) {
    return createAutoreleased<CallFunc>(std::move(fn));
}
void CallFunc::update(float) {
    if (m_fn) {
        auto fn = m_fn;  // the call may drop this action
        fn();
    }
}
// The copy carries its own copy of the function: what it captured by value is separate, what it
// captured by pointer or reference is shared.
CallFunc* CallFunc::clone() const {
    return CallFunc::create(m_fn);
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return createAutoreleased<CallFuncN>(std::move(fn));
}
void CallFuncN::update(float) {
    if (m_fn) {
        // Copied for the same reason as in CallFunc: the function must outlast a call that drops
        // this action.
        auto fn = m_fn;
        fn(m_target);
    }
}
CallFuncN* CallFuncN::clone() const {
    return CallFuncN::create(m_fn);
}

Show* Show::create() {
    return createAutoreleased<Show>();
}
void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}
Show* Show::clone() const {
    return Show::create();
}

Hide* Hide::create() {
    return createAutoreleased<Hide>();
}
void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}
Hide* Hide::clone() const {
    return Hide::create();
}

RemoveSelf* RemoveSelf::create() {
    return createAutoreleased<RemoveSelf>();
}
// Removing the node may stop the sequence this runs in; the m_target test that follows each
// child's update there covers that case.
void RemoveSelf::update(float) {
    if (m_target) m_target->removeFromParent(true);
}
RemoveSelf* RemoveSelf::clone() const {
    return RemoveSelf::create();
}

}  // namespace eng
