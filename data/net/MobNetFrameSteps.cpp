#include "data/net/MobNetFrameSteps.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Entry {
    const void* owner;
    std::string key;
    MobNetFrameStep step;
    bool removed = false;
};

std::vector<Entry>& Steps() {
    static std::vector<Entry> steps;
    return steps;
}
int s_nRunning = 0;  // nesting depth of MobNetRunFrameSteps: removals then only mark

}  // namespace

void MobNetAddFrameStep(const void* owner, const char* key, MobNetFrameStep step) {
    if (MobNetHasFrameStep(owner, key)) return;
    Steps().push_back(Entry{owner, key, std::move(step)});
}

bool MobNetHasFrameStep(const void* owner, const char* key) {
    const std::vector<Entry>& steps = Steps();
    return std::any_of(steps.begin(), steps.end(),
                       [&](const Entry& e) { return !e.removed && e.owner == owner && e.key == key; });
}

void MobNetRemoveFrameSteps(const void* owner) {
    std::vector<Entry>& steps = Steps();
    for (Entry& e : steps)
        if (e.owner == owner) e.removed = true;
    if (s_nRunning == 0) std::erase_if(steps, [](const Entry& e) { return e.removed; });
}

void MobNetRunFrameSteps(float dt) {
    ++s_nRunning;
    // By index: a step may register new steps (they run from the next frame on).
    const std::size_t count = Steps().size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = Steps()[i];
        if (e.removed) continue;
        MobNetFrameStep step = e.step;  // the entry may move while the step runs
        step(dt);
    }
    if (--s_nRunning == 0) std::erase_if(Steps(), [](const Entry& e) { return e.removed; });
}
