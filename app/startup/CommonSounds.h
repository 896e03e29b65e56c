// The common sounds of g_pSoundList (eCommonSound), created at start-up by InitGlobalSounds.
#pragma once

#include "data/state/Globals.h"

// Plays a common sound once (or looping), or stops it; nothing for a sound that did not load.
void PlayCommonSound(eCommonSound sound, bool loop = false);
void StopCommonSound(eCommonSound sound);
// The sound of every plain button.
void PlayButtonSound();
