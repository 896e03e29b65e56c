#pragma once
// The mobile library's globals: screen metrics (with the values they have
// before MobLibInit sets them), the library switches, the log settings, the
// last-error slot and the offer-wall reward counters.

#include <cstdint>

namespace MobLib {

// Screen metrics.
extern int g_nWidth;  // window size in points
extern int g_nHeight;
extern int g_nContentWidth;  // window size in pixels
extern int g_nContentHeight;
extern int g_nWidthLowRes;  // low-resolution reference size
extern int g_nHeightLowRes;
extern int g_nContentCenterX;  // centre of the content in pixels
extern int g_nContentCenterY;
extern float g_fContentScaleX;
extern float g_fContentScaleY;
extern float g_fCommonScaleX;  // scale of the art common to all resolutions
extern float g_fCommonScaleY;
extern float g_fPosScaleX;  // design coordinates to pixels
extern float g_fPosScaleY;
extern bool g_bIsLowRes;
extern char g_szPlatformName[64];
extern char g_szDeviceModelName[64];  // as the operating system reports it
extern char g_szModelName[64];        // display name of a recognised model
extern unsigned int g_uModelName;     // model code, 0 until detected

// Library switches.
extern bool g_bCurlValid;         // the HTTP library started
extern bool g_bDisableAnalytics;  // read once, when analytics start
extern bool g_bDisableKeychain;   // the keychain mirror does nothing

// Reels: scale symbols horizontally by the vertical factors (false in this program).
extern bool g_bUseReelYScale;

// Log settings.
extern int g_nLogLevel;       // mask of the kinds of message written
extern bool g_bLogOutputOn;   // false: messages are prepared but not written
extern bool g_bAddTimeStamp;  // local time in front of each new line

// Last error.
extern int g_nLastErrorValue;
extern char g_szLastErrorStr[256];

// Offer-wall rewards (whole coins).
extern int32_t g_nOfferwallRewardEarned;
extern int64_t g_nOfferwallRewardTotal;

}  // namespace MobLib
