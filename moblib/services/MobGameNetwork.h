#pragma once
// The game network (leaderboards, achievements): on this platform every call
// only leaves a note in the log.

class CMobGameNetwork {
public:
    void Login();
    bool IsLoggedIn();  // false
    void ShowGameNetwork();
    void PostScore(long long score, const char* leaderboardId);
    void PostAchievement(const char* achievementId, float percentComplete);
};
