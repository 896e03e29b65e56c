// The keychain mirror of three values of the player state. This platform has
// no keychain: reads fail and writes go nowhere.
#pragma once

class CMobKeychain {
public:
    virtual ~CMobKeychain();
    virtual void SetServiceName(const char* name);
    // False: nothing can be read here.
    virtual bool ReadKeyPairString(const char* key, char* value);
    virtual void WriteKeyPairString(const char* key, const char* value);
    virtual void DeleteKeyPair(const char* key);
};

// Service name and keys of the mirror.
extern const char* const kKeychainServiceName;  // "rer.evazurudari.zizavevovozoraved"
extern const char* const kKeychainCredits;      // "Credits": g_nCreditsAvailable, "%llu"
extern const char* const kKeychainBoosters;     // "Boosters": g_nNumWandsOwned, "%d"
extern const char* const kKeychainRealLevel;    // "RealLevel": GetLevel(), "%d"
