/*
 * Holds the storage and start values of the library's shared globals, with which code that runs
 * before the screen is measured sees a 1024 x 768 window at scale 1.
 */
#include "moblib/MobLibGlobals.h"

namespace MobLib {

int g_nWidth = 1024;
int g_nHeight = 768;
int g_nContentWidth = 1024;
int g_nContentHeight = 768;
int g_nWidthLowRes = 480;
int g_nHeightLowRes = 320;
// Half of the content size above, 512 = 1024 / 2 and 384 = 768 / 2, so both pairs must change
// together.
int g_nContentCenterX = 512;
int g_nContentCenterY = 384;
float g_fContentScaleX = 1.0f;
float g_fContentScaleY = 1.0f;
float g_fCommonScaleX = 1.0f;
float g_fCommonScaleY = 1.0f;
float g_fPosScaleX = 1.0f;
float g_fPosScaleY = 1.0f;
bool g_bIsLowRes = false;
char g_szPlatformName[64] = "Android";
char g_szDeviceModelName[64] = "";
char g_szModelName[64] = "";
unsigned int g_uModelName = 0;

bool g_bCurlValid = false;
bool g_bDisableAnalytics = false;
bool g_bDisableKeychain = false;

bool g_bUseReelYScale = false;

int g_nLogLevel = 0;
bool g_bLogOutputOn = true;
bool g_bAddTimeStamp = false;

int g_nLastErrorValue = 0;
char g_szLastErrorStr[256] = "";

int32_t g_nOfferwallRewardEarned = 0;
int64_t g_nOfferwallRewardTotal = 0;

}  // namespace MobLib
