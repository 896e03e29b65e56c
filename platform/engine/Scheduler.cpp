/*
 * Runs per-frame callbacks and timers, grouped in one heap-allocated entry per target; m_entries
 * gives the run order and m_index the lookup. Callbacks may change the schedule while update walks
 * these lists, so the unschedule calls only mark items dead. compact frees them once no update is
 * in progress.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>

namespace eng {

Scheduler::~Scheduler() {
    clear();
}

Scheduler::Entry* Scheduler::find(const void* target) {
    auto it = m_index.find(target);
    return it == m_index.end() ? nullptr : it->second;
}

const Scheduler::Entry* Scheduler::find(const void* target) const {
    auto it = m_index.find(target);
    return it == m_index.end() ? nullptr : it->second;
}

Scheduler::Entry& Scheduler::obtain(const void* target, bool paused) {
    // An existing entry keeps its own paused state; the argument counts only for a new one.
    if (Entry* e = find(target)) return *e;
    auto* e = new Entry();
    e->target = target;
    e->paused = paused;
    m_entries.push_back(e);
    m_index[target] = e;
    return *e;
}

void Scheduler::schedule(Callback fn, const void* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    Entry& e = obtain(target, paused);
    for (auto& t : e.timers) {
        // A live timer with this key gets the new callback and interval but keeps its elapsed
        // time, repeat count and delay. Dead ones are passed over, so a key removed earlier in the
        // same frame starts afresh.
        if (!t.dead && t.key == key) {
            t.interval = interval;
            t.fn = std::move(fn);
            return;
        }
    }
    Timer t;
    t.key = key;
    t.fn = std::move(fn);
    t.interval = interval;
    t.repeat = repeat;
    t.delay = delay;
    t.useDelay = delay > 0.0f;
    e.timers.push_back(std::move(t));
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& t : e->timers) {
        if (t.key == key) t.dead = true;
    }
    // Compacting during an update would delete entries and timers that its loops are still using.
    if (!m_updating) compact();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    const Entry* e = find(target);
    if (!e) return false;
    for (const auto& t : e->timers)
        if (!t.dead && t.key == key) return true;
    return false;
}

void Scheduler::scheduleUpdate(Callback fn, const void* target, bool paused) {
    Entry& e = obtain(target, paused);
    e.update = std::move(fn);
    e.hasUpdate = true;
    // Revives an update that was unscheduled earlier in the frame, before compact can drop it.
    e.updateDead = false;
}

void Scheduler::unscheduleUpdate(const void* target) {
    Entry* e = find(target);
    if (!e || !e->hasUpdate) return;
    e->updateDead = true;
    if (!m_updating) compact();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    const Entry* e = find(target);
    return e && e->hasUpdate && !e->updateDead;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    Entry* e = find(target);
    if (!e) return;
    e->updateDead = true;
    for (auto& t : e->timers) t.dead = true;
    // The entry is cut off from its target at once, so scheduling for the same pointer later in
    // this frame builds a new entry instead of joining the dying one.
    e->target = nullptr;
    m_index.erase(target);
    if (!m_updating) compact();
}

// Without an entry this does nothing, and the pause is not remembered for later scheduling.
void Scheduler::pauseTarget(const void* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    if (Entry* e = find(target)) e->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    const Entry* e = find(target);
    return e ? e->paused : false;
}

void Scheduler::update(float dt) {
    // A counter rather than a flag, so a nested update leaves compacting to the outermost one.
    ++m_updating;
    // Entries added by callbacks lie beyond this count and wait for the next update.
    const size_t count = m_entries.size();
    // Per-frame updates first.
    for (size_t i = 0; i < count && i < m_entries.size(); ++i) {
        Entry* e = m_entries[i];
        if (!e->target || e->paused || !e->hasUpdate || e->updateDead) continue;
        Callback fn = e->update;  // the callback may unschedule itself
        fn(dt);
    }
    // Then timers.
    for (size_t i = 0; i < count && i < m_entries.size(); ++i) {
        Entry* e = m_entries[i];
        // Timers added by this entry's own timer callbacks wait a frame, but those its target
        // gained in the first pass are already counted.
        const size_t timers = e->timers.size();
        for (size_t j = 0; j < timers && j < e->timers.size(); ++j) {
            if (!e->target || e->paused) break;
            Timer* t = &e->timers[j];
            if (t->dead) continue;
            t->elapsed += dt;
            if (t->useDelay) {
                if (t->elapsed < t->delay) continue;
                // Time past the delay counts towards the first interval. With delay 1, interval
                // 0.5 and steps of 0.4, the third step fires at 1.2 and carries 0.2 over.
                t->elapsed -= t->delay;
                t->useDelay = false;
            } else if (t->elapsed < t->interval) {
                continue;
            } else {
                t->elapsed = t->interval > 0.0f ? t->elapsed - t->interval : 0.0f;
            }
            // Timers with an interval receive that interval, not the time really passed;
            // every-frame timers receive dt.
            float elapsedArg = t->interval > 0.0f ? t->interval : dt;
            Callback fn = t->fn;
            // Decided before counting this call: repeat = 2 is last when timesRun is 2, which
            // makes three calls.
            bool last = t->repeat != kRepeatForever && t->timesRun >= t->repeat;
            ++t->timesRun;
            fn(elapsedArg);
            // The vector may have grown during the call.
            t = &e->timers[j];
            if (last) t->dead = true;
            // With interval 0.5 and a step of 1.3, one call is made and the remaining 0.8 is
            // dropped.
            if (t->interval > 0.0f && t->elapsed >= t->interval) t->elapsed = 0.0f;  // no catch-up bursts
        }
    }
    --m_updating;
    if (!m_updating) compact();
}

void Scheduler::compact() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        Entry* e = *it;
        e->timers.erase(
            std::remove_if(e->timers.begin(), e->timers.end(), [](const Timer& t) { return t.dead; }),
            e->timers.end());
        if (e->updateDead) {
            e->hasUpdate = false;
            e->updateDead = false;
            e->update = nullptr;
        }
        if (!e->target || (!e->hasUpdate && e->timers.empty())) {
            // A null target was already taken out of the index, where its old key may now lead to
            // a newer entry.
            if (e->target) m_index.erase(e->target);
            delete e;
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

void Scheduler::clear() {
    for (Entry* e : m_entries) delete e;
    m_entries.clear();
    m_index.clear();
}

}  // namespace eng
