// Messages for the player from below the scenes (a saved game that could not be read, a save that
// failed): posted here, shown once each by the application in a message box over whatever screen
// is showing.
#pragma once

#include <string>

struct sPlayerNotice {
    std::string title;
    std::string text;  // lines separated by '\n'
};

void MobPostPlayerNotice(const std::string& title, const std::string& text);
// The oldest notice not yet taken; false when there is none.
bool MobTakePlayerNotice(sPlayerNotice* notice);
bool MobHasPlayerNotice();
void MobClearPlayerNotices();
