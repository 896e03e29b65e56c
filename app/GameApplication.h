// The application object the engine drives: launch, background, foreground and the back key.
#pragma once

#include "platform/engine/Application.h"

class CMobStore;

class CGameApplication : public eng::Application {
public:
    CGameApplication();
    ~CGameApplication() override;

    // Starts the library, the player's state and the machine's math, then runs the preload scene.
    bool launchFinished() override;
    // Stops the frames and the sound and, once the player's state has been loaded, credits the
    // purchases consumed by now and saves. Every way the program ends passes here or saves itself.
    void enteredBackground() override;
    // Marks the return, asks for the server clock again, restarts the frames and the sound.
    void willEnterForeground() override;
    // Ends the director, which quits the program.
    void BackButtonPressed() override;

    // Whether launchFinished has run (the shut-down steps are only taken then).
    bool IsLaunched() const { return m_bLaunched; }

    // The store bridge: made with the application object, deleted with it.
    static CMobStore* m_pStore;

    // The store's answers, called on the host's thread. The product list needs nothing (the store
    // polls for it); a purchase bought or already owned is consumed; a consumed purchase is queued,
    // written to the purchase ledger, and credited on the main thread at the next frame.
    void RequestProductsCallbackFunc();
    void BuyProductCallbackFunc(const char* pszProductId, int nStatus);
    void ConsumeProductCallbackFunc(const char* pszProductId, bool bSuccess);
    static void RequestProductsCallbackWrapper(void* pObj);
    static void BuyProductsCallbackWrapper(void* pObj, const char* pszProductId, int nStatus);
    static void ConsumeProductCallbackWrapper(void* pObj, const char* pszProductId, bool bSuccess);

    // Credits the purchases the host has consumed since the last frame, then saves when there were
    // any (a purchase is paid for: it must not wait for the next save point). Runs every frame.
    void ApplyConsumedPurchases();

private:
    bool m_bLaunched = false;
    bool m_bOwnsHost = false;
};

// How many times the program has come back to the foreground (screens that check something once per
// return compare it with the count they last acted on).
unsigned MobForegroundReturnCount();

// SaveBinary("ud.dat") and, when it succeeded, SaveBackup("ud.dat"): every save point of the game.
bool MobSavePlayerState();
