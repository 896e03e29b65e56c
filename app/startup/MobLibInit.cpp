/*
 * Brings the mobile library up and down around one set of MobLib globals. MobLibInit runs the
 * steps in a fixed order: the platform step fills in the screen metrics and device model, then the
 * scale step divides those metrics by the design size, so it must come second. After that the HTTP
 * library, the image limits and the per-frame network steps are set up. The window size is read
 * from the engine's director, which must therefore have its size before MobLibInit is called.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "app/startup/Startup.h"
#include "data/net/CMobHttpClient.h"
#include "data/net/MobNetFrameSteps.h"
#include "data/net/MobNetLimits.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobDevice.h"
#include "moblib/services/MobFile.h"
#include "moblib/services/MobLog.h"
#include "moblib/sound/MobSoundManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/Texture.h"
#include "slot/Random.h"

namespace {

// Compared in order; the first match wins. Prefix rows come after every exact one.
const sDeviceModelInfo kDeviceModels[] = {
    {"Kindle Fire", 0, 42, "Kindle Fire 1st Gen"},
    {"KFOT", 0, 43, "Kindle Fire 2nd Gen"},
    {"KFTT", 0, 44, "Kindle Fire HD 7"},
    {"KFJWI", 0, 46, "Kindle Fire HD 8.9 wifi"},
    {"KFJWA", 0, 47, "Kindle Fire HD 8.9 wan"},
    {"KFSOWI", 0, 45, "Kindle Fire HD 7 2nd Gen"},
    {"KFTHWI", 0, 48, "Kindle Fire HDX 7 wifi"},
    {"KFTHWA", 0, 49, "Kindle Fire HDX 7 wan"},
    {"KFAPWI", 0, 50, "Kindle Fire HDX 8.9 wifi"},
    {"KFAPWA", 0, 51, "Kindle Fire HDX 8.9 wan"},
    {"KFASWI", 0, 52, "Kindle Fire HD 7 (2014)"},
    {"KFMEWI", 0, 53, "Kindle Fire HD 8 (2015)"},
    {"KFARWI", 0, 54, "Kindle Fire HD 6 (2014)"},
    {"KFSAWA", 0, 55, "Kindle Fire HDX 8.9 wan (2014)"},
    {"KFSAWI", 0, 56, "Kindle Fire HDX 8.9 wifi (2014)"},
    {"KFFOWI", 0, 57, "Kindle Fire 7 (2015)"},
    {"KFTBWI", 0, 58, "Kindle Fire HD 10 (2015)"},
    {"KFGIWI", 0, 59, "Kindle Fire HD 8 (2016)"},
    {"BNRV200", 0, 60, nullptr},
    {"NOOKcolor", 0, 60, nullptr},
    {"BNTV250", 0, 61, nullptr},
    {"BNTV250A", 0, 61, nullptr},
    {"BNTV400", 0, 62, nullptr},
    {"BNTV600", 0, 63, nullptr},
    {"AFTS", 4, 66, "Amazon Fire TV (Gen 2)"},
    {"AFTM", 4, 67, "Amazon Fire TV Stick (Gen 1)"},
    {"AFTT", 4, 68, "Amazon Fire TV Stick (Gen 2)"},
    {"AFT", 3, 65, "Amazon Fire TV (Gen 1)"},
};

// The first-generation Kindle Fire reports a window its system bar overlaps.
constexpr int kKindleLandscapeHeight = 580;
constexpr int kKindlePortraitHeight = 1004;

void CopyText(char* out, std::size_t size, const char* text) {
    // Text longer than the buffer is cut to size - 1 characters and still terminated; null, as in
    // table rows without a display name, becomes an empty string.
    std::snprintf(out, size, "%s", text ? text : "");
}

}  // namespace

// Returns a pointer into the static table, so the caller never frees it. Order matters for the
// prefix rows: "AFTMM" stops at the "AFTM" row with code 67, while "AFTB" passes the three longer
// prefixes and falls to "AFT", code 65.
const sDeviceModelInfo* FindDeviceModel(const char* model) {
    if (!model) return nullptr;
    for (const sDeviceModelInfo& row : kDeviceModels) {
        const bool match =
            row.nPrefixLength == 0
                ? std::strcmp(model, row.szModel) == 0
                : std::strncmp(model, row.szModel, static_cast<std::size_t>(row.nPrefixLength)) == 0;
        if (match) return &row;
    }
    return nullptr;
}

void MobLibSetAndroidPlatform() {
    using namespace MobLib;
    CopyText(g_szPlatformName, sizeof g_szPlatformName, "Android");

    eng::Director& director = eng::Director::instance();
    const eng::Size points = director.getWinSize();
    g_nWidth = static_cast<int>(points.width);
    g_nHeight = static_cast<int>(points.height);
    // The game lays out and draws in points: the engine turns points into pixels itself (its
    // content scale), and the art of each scale is made for its points.
    g_nContentWidth = static_cast<int>(points.width);
    g_nContentHeight = static_cast<int>(points.height);

    MobGetDeviceModel(g_szDeviceModelName, sizeof g_szDeviceModelName);

    if (const sDeviceModelInfo* row = FindDeviceModel(g_szDeviceModelName)) {
        g_uModelName = row->uCode;
        CopyText(g_szModelName, sizeof g_szModelName, row->szName);
        // Replaces only the height, before the centre and scales are derived from it. A 1024 x 600
        // window becomes 1024 x 580, giving a centre y of 290; a window that isn't wider than it
        // is tall takes the portrait height.
        if (row->uCode == kKindleFireFirstGenCode) {
            const int height = g_nWidth > g_nHeight ? kKindleLandscapeHeight : kKindlePortraitHeight;
            g_nHeight = height;
            g_nContentHeight = height;
        }
    } else {
        g_uModelName = kUnknownDeviceModelCode;
        // An unlisted device shows its raw model string as its display name.
        CopyText(g_szModelName, sizeof g_szModelName, g_szDeviceModelName);
    }

    g_nContentCenterX = g_nContentWidth / 2;
    g_nContentCenterY = g_nContentHeight / 2;
    // Within MobLibInit this value is short-lived: MobLibSetContentScale overwrites both content
    // scales. The position scales set to 1 below are what that call multiplies.
    g_fContentScaleX = g_fContentScaleY = director.getContentScaleFactor();
    g_fPosScaleX = g_fPosScaleY = 1.0f;
}

void MobLibSetContentScale(int designWidth, int designHeight) {
    using namespace MobLib;
    // Converted to float before dividing, since integer division would turn 580 / 768 into 0
    // instead of about 0.755. Both design sizes must be non-zero.
    const float sx = static_cast<float>(g_nContentWidth) / static_cast<float>(designWidth);
    const float sy = static_cast<float>(g_nContentHeight) / static_cast<float>(designHeight);
    g_fContentScaleX = g_fCommonScaleX = sx;
    g_fContentScaleY = g_fCommonScaleY = sy;
    // Multiplies the existing value rather than replacing it, so a second call without
    // MobLibSetAndroidPlatform in between would compound the scale: 0.5 would become 0.25.
    g_fPosScaleX = sx * g_fPosScaleX;
    g_fPosScaleY = sy * g_fPosScaleY;
}

void MobLibInit(int designWidth, int designHeight) {
    using namespace MobLib;
    g_bIsLowRes = false;
    MobDebugInitialize();
    // The seed has one-second resolution, so two starts within the same second get the same one.
    MobSeedRandom(static_cast<unsigned int>(std::time(nullptr)));

    // Starting values only: MobLibSetAndroidPlatform replaces all four with the director's size.
    g_nWidth = g_nContentWidth = designWidth;
    g_nHeight = g_nContentHeight = designHeight;
    if (designWidth < designHeight) std::swap(g_nWidthLowRes, g_nHeightLowRes);
    // Leaves a valid empty string for the lookup if no model gets written; it matches no row and
    // yields the unknown code.
    g_szDeviceModelName[0] = '\0';

    MobLibSetAndroidPlatform();

    CMobFile::GetCachePath();
    CMobFile::GetDocPath();
    CMobFile::GetDownloadContentPath();

    MobLibSetContentScale(designWidth, designHeight);

    // Runs curl's global set-up at most once per process, here ahead of any transfer;
    // CMobHttpClient::getInstance makes the same call, which then just returns the stored result.
    MobNetInitHttpLibrary();
    // Every image file the engine decodes is held to the server picture limits (bytes, and
    // pixels a side), checked before decoding.
    eng::Texture::ImageLimits limits;
    limits.maxSide = MobNetImageSideLimit();
    limits.maxFileBytes = MobNetImageLimit();
    eng::Texture::setImageLimits(limits);
    ScheduleNetworkFrameSteps();
}

void ScheduleNetworkFrameSteps() {
    // The network layer's frame steps run once a frame from the engine's scheduler; the
    // engine's shutdown clears the scheduler, so every start schedules them again.
    static const char kKey[] = "network frame steps";
    // The one static string serves as both target and key, so a repeated call finds the existing
    // entry and doesn't run the steps twice a frame. CMobHttpClient registers its response
    // dispatch as such a step.
    eng::Scheduler& scheduler = eng::Director::instance().getScheduler();
    if (!scheduler.isScheduled(kKey, kKey))
        scheduler.schedule([](float dt) { MobNetRunFrameSteps(dt); }, kKey, kKey);
}

void MobLibShutdown() {
    // Sound goes first so that the debug log is still open while it shuts down.
    CMobSoundManager::SharedSoundManager()->Shutdown();
    MobDebugShutdown();
}

void MobLibSetWindowsPlatform() {}
void MobLibSetIosPlatform() {}
void MobLibSetMacPlatform() {}
void MobLibSetWP8Platform() {}
