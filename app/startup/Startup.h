// Start-up and shut-down of the mobile library and of the game's global state.
#pragma once

#include "data/state/Globals.h"

// ---- Mobile library ---------------------------------------------------------

// Starts the library for a design size (1024 x 768 here): screen metrics, the
// device model, directories, scale factors, the random seed and the HTTP library.
void MobLibInit(int designWidth, int designHeight);
// Reads the window sizes from the director and the device model from the host.
void MobLibSetAndroidPlatform();
// Scale factors from the content size in pixels over the design size.
void MobLibSetContentScale(int designWidth, int designHeight);
// Shuts the sound manager down and closes the debug log.
void MobLibShutdown();
// Schedules the network layer's frame steps (MobNetFrameSteps.h) on the engine's scheduler, once
// per engine start; MobLibInit does it.
void ScheduleNetworkFrameSteps();
// Other platforms' set-ups: nothing to do here.
void MobLibSetWindowsPlatform();
void MobLibSetIosPlatform();
void MobLibSetMacPlatform();
void MobLibSetWP8Platform();

// One row of the device model table.
struct sDeviceModelInfo {
    const char* szModel;  // model string as the platform reports it
    int nPrefixLength;    // 0: the whole string must match; n: its first n characters
    unsigned int uCode;   // g_uModelName
    const char* szName;   // display name, or null
};
// Code and display name of a model string not in the table.
constexpr unsigned int kUnknownDeviceModelCode = 69;
constexpr unsigned int kKindleFireFirstGenCode = 42;
// The first row that matches, or null.
const sDeviceModelInfo* FindDeviceModel(const char* model);

// ---- Global state -------------------------------------------------------------

// The last-error code of a document folder that is too long.
constexpr int kDocumentFolderTooLong = 2;
// Builds the paths and services and loads the saved state with its recovery
// chain: "ud.dat", then its backup (after copying a damaged file to
// "ls_error.dat"), then the reset values written as a new file and backup.
// First it checks the document folder: when the paths of the files kept there
// would not fit the library's 255-character path buffers, it writes a message
// (standard error and the last-error slot, code kDocumentFolderTooLong),
// touches nothing and answers false; the program cannot start.
bool InitGlobals();
// Whether the document folder passes that check (nothing is written or said).
bool DocumentFolderFitsItsFiles();
// Deletes the analytics object and the server file fetcher and forgets the math model.
void UnloadGlobals();

// Fills the asset directory globals from g_szAssetBaseDir, the game code and g_szResDir.
void BuildAssetDirectories();
// An asset directory by number 1..14, null for any other number.
const char* GetAssetPath(int number);

// ---- Game data and sounds -----------------------------------------------------

// Names the game and creates this machine's math model into g_pCurrentMathModel.
void InitGameData();
// Deletes the math model.
void UnloadGame();

// Starts the sound manager, creates the common sounds and sets the mixers.
void InitGlobalSounds();
void LoadMenuMusic();
void PlayMenuMusic();
void StopMenuMusic();
void UnloadMenuMusic();
