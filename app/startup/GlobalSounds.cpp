/*
 * Creates the common sounds once at start-up and plays or stops them by their index in
 * g_pSoundList. InitGlobalSounds has to run first: until then the play and stop calls find no
 * sound and do nothing.
 */
#include <cstdio>

#include "app/startup/CommonSounds.h"
#include "app/startup/Startup.h"
#include "moblib/services/MobFile.h"
#include "moblib/sound/MobSoundManager.h"

void InitGlobalSounds() {
    CMobSoundManager* manager = CMobSoundManager::SharedSoundManager();
    manager->Init();
    for (int i = 0; i < kNumCommonSounds; ++i) {
        char name[512];
        char path[256];
        std::snprintf(name, sizeof name, "%s/%s", g_szAppSoundDir, g_szCommonSoundFiles[i]);
        CMobFile::GetFileWithResPath(path, name);
        g_pSoundList[i] = manager->Create(path, false);
    }
    // A volume of 80 gives 0.8, and mute gives 0 whatever the volume. Effects and music share this
    // level.
    const float effects = g_bMute ? 0.0f : static_cast<float>(g_nVolumeSfx) / 100.0f;
    manager->SetMixerVolume(CMobSoundManager::MIXER_MASTER, 1.0f);
    manager->SetMixerVolume(CMobSoundManager::MIXER_MUSIC, effects);
    manager->SetMixerVolume(CMobSoundManager::MIXER_SFX, effects);
}

void PlayCommonSound(eCommonSound sound, bool loop) {
    if (sound >= 0 && sound < kNumCommonSounds && g_pSoundList[sound]) g_pSoundList[sound]->Play(loop);
}

void StopCommonSound(eCommonSound sound) {
    if (sound >= 0 && sound < kNumCommonSounds && g_pSoundList[sound]) g_pSoundList[sound]->Stop();
}

void PlayButtonSound() {
    PlayCommonSound(kSoundButton);
}

// Only raises the flag, since InitGlobalSounds has already created the sound.
void LoadMenuMusic() {
    g_bMainMenuMusicLoaded = true;
}

void PlayMenuMusic() {
    LoadMenuMusic();
    PlayCommonSound(kSoundMenuMusic, true);
}

void StopMenuMusic() {
    StopCommonSound(kSoundMenuMusic);
}

// The sound object stays in g_pSoundList, so PlayMenuMusic can start it again.
void UnloadMenuMusic() {
    StopMenuMusic();
    if (g_pSoundList[kSoundMenuMusic]) g_bMainMenuMusicLoaded = false;
}
