// Per-frame work: update callbacks and timed callbacks, grouped by target so a target's work
// can be paused, resumed and removed together. Nodes use it through their schedule calls;
// other objects (e.g. a network client's dispatch step) may register with any pointer as target.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    // Calls `fn` every `interval` seconds (0 = every frame), `repeat` more times after the
    // first (kRepeatForever = endless), the first call after `delay`. Rescheduling the same
    // key of a target replaces the interval.
    void schedule(Callback fn, const void* target, const std::string& key, float interval = 0.0f,
                  unsigned repeat = kRepeatForever, float delay = 0.0f, bool paused = false);
    void unschedule(const void* target, const std::string& key);
    bool isScheduled(const void* target, const std::string& key) const;
    // The per-frame update of a target (one per target).
    void scheduleUpdate(Callback fn, const void* target, bool paused = false);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;
    void unscheduleAllForTarget(const void* target);
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;
    // Runs one frame: every update callback first, then the timers, in registration order.
    void update(float dt);
    void clear();

private:
    struct Timer {
        std::string key;
        Callback fn;
        float interval = 0.0f;
        float elapsed = 0.0f;
        float delay = 0.0f;
        unsigned repeat = 0;
        unsigned timesRun = 0;
        bool useDelay = false;
        bool dead = false;
    };
    struct Entry {
        const void* target = nullptr;
        bool paused = false;
        bool hasUpdate = false;
        bool updateDead = false;
        Callback update;
        std::vector<Timer> timers;
    };
    Entry* find(const void* target);
    const Entry* find(const void* target) const;
    Entry& obtain(const void* target, bool paused);
    void compact();

    std::vector<Entry*> m_entries;
    std::unordered_map<const void*, Entry*> m_index;
    int m_updating = 0;
};

}  // namespace eng
