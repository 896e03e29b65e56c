/*
 * Holds a first-in, first-out queue: posting appends at the back and taking removes the front, so
 * notices come out in posting order.
 */
#include "data/state/PlayerNotices.h"

#include <deque>

namespace {
std::deque<sPlayerNotice> g_notices;  // main thread only
}  // namespace

void MobPostPlayerNotice(const std::string& title, const std::string& text) {
    g_notices.push_back({title, text});
}

bool MobTakePlayerNotice(sPlayerNotice* notice) {
    if (g_notices.empty()) return false;
    // A null pointer discards the oldest notice unread.
    if (notice) *notice = g_notices.front();
    g_notices.pop_front();
    return true;
}

bool MobHasPlayerNotice() {
    return !g_notices.empty();
}

void MobClearPlayerNotices() {
    g_notices.clear();
}
