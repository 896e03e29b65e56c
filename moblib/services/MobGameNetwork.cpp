/*
 * Each method hands one line to MobDebugLog, which drops it unless bit 0x10 of the log mask is
 * set; the arguments are ignored, and IsLoggedIn() stays false even after Login().
 */
#include "moblib/services/MobGameNetwork.h"

#include "moblib/services/MobLog.h"

void CMobGameNetwork::Login() {
    MobDebugLog("Need to implement CMobGameNetwork::Login()\n");
}

bool CMobGameNetwork::IsLoggedIn() {
    MobDebugLog("Need to implement CMobGameNetwork::IsLoggedIn()\n");
    return false;
}

void CMobGameNetwork::ShowGameNetwork() {
    MobDebugLog("Need to implement CMobGameNetwork::ShowGameNetwork()\n");
}

void CMobGameNetwork::PostScore(long long, const char*) {
    MobDebugLog("Need to implement CMobGameNetwork::PostScore()\n");
}

void CMobGameNetwork::PostAchievement(const char*, float) {
    MobDebugLog("Need to implement CMobGameNetwork::PostAchievement()\n");
}
