/*
 * Carries the balance, the booster count and the level between the game's globals and a keychain,
 * as decimal text. Loading, saving and clearing each do nothing when the disable flag is set;
 * otherwise they make a keychain object of their own and name the service on it before using a
 * key. With the stub operations below, a load leaves the player's state as it was, because a value
 * is applied only after its read succeeds.
 */
#include "data/state/SettingsKeychain.h"

#include <cstdio>
#include <cstdlib>

#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "data/state/ProgressionLevels.h"
#include "data/state/Settings.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobLog.h"

const char* const kKeychainServiceName = "rer.evazurudari.zizavevovozoraved";
const char* const kKeychainCredits = "Credits";
const char* const kKeychainBoosters = "Boosters";
const char* const kKeychainRealLevel = "RealLevel";

CMobKeychain::~CMobKeychain() = default;

void CMobKeychain::SetServiceName(const char*) {}

// Leaves the buffer untouched; the false answer keeps LoadDataFromKeychain from parsing it.
bool CMobKeychain::ReadKeyPairString(const char*, char*) {
    if (!MobLib::g_bDisableKeychain)
        MobDebugLog("CMobKeychain::ReadKeypairString() not available on current platform.");
    return false;
}

void CMobKeychain::WriteKeyPairString(const char*, const char*) {
    if (!MobLib::g_bDisableKeychain)
        MobDebugLog("CMobKeychain::WriteKeypairString() not available on current platform.");
}

void CMobKeychain::DeleteKeyPair(const char*) {
    if (!MobLib::g_bDisableKeychain)
        MobDebugLog("CMobKeychain::DeleteKeyPair() not available on current platform.");
}

void CSettings::LoadDataFromKeychain() {
    if (MobLib::g_bDisableKeychain) return;
    CMobKeychain keychain;
    keychain.SetServiceName(kKeychainServiceName);
    char value[256] = "";
    if (keychain.ReadKeyPairString(kKeychainCredits, value))
        MoneyRestoreBalance(std::strtoull(value, nullptr, 10));
    if (keychain.ReadKeyPairString(kKeychainBoosters, value)) g_nNumWandsOwned = std::atoi(value);
    if (keychain.ReadKeyPairString(kKeychainRealLevel, value)) {
        const int level = std::atoi(value);
        // The mirror holds the level alone, so progress within it is not restored: if
        // GetExperienceForLevel returns 500, the experience becomes 50100. Text that is no number
        // parses as level 0 and changes nothing.
        if (level > 0) g_nExperience = (GetExperienceForLevel(level) + 1) * 100;
    }
}

void CSettings::SaveDataToKeychain() {
    if (MobLib::g_bDisableKeychain) return;
    CMobKeychain keychain;
    keychain.SetServiceName(kKeychainServiceName);
    // A 64-bit balance has at most 20 digits, so it fits with its terminator.
    char value[32];
    std::snprintf(value, sizeof value, "%llu", MoneyBalance());
    keychain.WriteKeyPairString(kKeychainCredits, value);
    std::snprintf(value, sizeof value, "%d", g_nNumWandsOwned);
    keychain.WriteKeyPairString(kKeychainBoosters, value);
    std::snprintf(value, sizeof value, "%d", GetLevel());
    keychain.WriteKeyPairString(kKeychainRealLevel, value);
}

void CSettings::ClearKeychain() {
    if (MobLib::g_bDisableKeychain) return;
    CMobKeychain keychain;
    keychain.SetServiceName(kKeychainServiceName);
    keychain.DeleteKeyPair(kKeychainCredits);
    keychain.DeleteKeyPair(kKeychainBoosters);
    keychain.DeleteKeyPair(kKeychainRealLevel);
}
