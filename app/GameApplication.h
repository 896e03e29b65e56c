// The application object the engine drives: launch, background, foreground and the back key.
#pragma once

#include "platform/engine/Application.h"

class CGameApplication : public eng::Application {
public:
    CGameApplication();
    ~CGameApplication() override;

    // Starts the library, the player's state and the machine's math, then runs the preload scene.
    bool launchFinished() override;
    // Stops the frames and the sound and saves the player's state once it has been loaded.
    void enteredBackground() override;
    // Marks the return, asks for the server clock again, restarts the frames and the sound.
    void willEnterForeground() override;
    // Ends the director, which quits the program.
    void BackButtonPressed() override;

    // Whether launchFinished has run (the shut-down steps are only taken then).
    bool IsLaunched() const { return m_bLaunched; }

private:
    bool m_bLaunched = false;
    bool m_bOwnsHost = false;
};

// SaveBinary("ud.dat") and, when it succeeded, SaveBackup("ud.dat"): every save point of the game.
bool MobSavePlayerState();
