/*
 * Passes ad requests to the host platform and routes the host's results back to plain function
 * pointers. Init picks the networks and must run before the two cache methods, which return at
 * once without the AppLovin bit. Each cache method registers the natives before it calls the host,
 * so that a result has somewhere to arrive. The free functions at the end are empty hooks, apart
 * from the one that opens a store page.
 */
#include "moblib/ads/MobAds.h"

#include <cstdio>
#include <string>

#include "moblib/ads/MobGameAdInfo.h"
#include "moblib/services/MobAnalytics.h"
#include "moblib/services/MobSettings.h"
#include "moblib/services/MobSocial.h"
#include "platform/host/Bridge.h"
#include "platform/host/HostClasses.h"

uint32_t CMobAds::s_nInitFlags = 0;
uint32_t CMobAds::s_nOldAdProviderRegistered = 0;
std::atomic<CMobAds::AdCallback> CMobAds::msInterstitialDoneCallback{nullptr};
std::atomic<CMobAds::AdCallback> CMobAds::msInterstitialErrorCallback{nullptr};
std::atomic<CMobAds::AdCallback> CMobAds::msVideoDoneCallback{nullptr};
std::atomic<CMobAds::AdCallback> CMobAds::msVideoErrorCallback{nullptr};
std::atomic<CMobAds::AdCallback> CMobAds::msVideoCancelledCallback{nullptr};

namespace {

MobSettings::Default g_redirectHost(MobSettingKeys::kRedirectHost, "www.vedevadezav.com");

// Cleared from whatever Init is given: 1 | 2 | 256 = 259 becomes 258.
constexpr uint32_t kUnusedNetworkBits = 1 | 4 | 8 | 16 | 32 | 64 | 512;

void Run(const std::atomic<CMobAds::AdCallback>& slot) {
    // The slot is read once into f, so the pointer tested is the pointer called even if another
    // thread changes the slot in between.
    if (CMobAds::AdCallback f = slot.load()) f();
}

}  // namespace

void CMobAds::Init(uint32_t flags) {
    s_nInitFlags = flags & ~kUnusedNetworkBits;
}

void CMobAds::RegisterNativeCallbacks(uint32_t networkId) {
    // Just the last id is remembered, so a repeat does nothing, and neither does id 0 while the
    // start value stands.
    if (networkId == s_nOldAdProviderRegistered) return;
    if (networkId == AD_APPLOVIN) {
        // Wraps a plain function as a native body that ignores the host's arguments.
        auto body = [](void (*f)()) { return [f](const host::Args&) { f(); }; };
        host::Bridge::RegisterNatives(
            host::kAdsClass,
            {
                {"CallInterstitialDoneCallback", "()V", body(CallInterstitialDoneCallback)},
                {"CallInterstitialErrorCallback", "()V", body(CallInterstitialErrorCallback)},
                {"CallVideoDoneCallback", "()V", body(CallVideoDoneCallback)},
                {"CallVideoErrorCallback", "()V", body(CallVideoErrorCallback)},
                {"CallVideoCancelledCallback", "()V", body(CallVideoCancelledCallback)},
            });
    }
    s_nOldAdProviderRegistered = networkId;
}

void CMobAds::AppLovinInterstitialCache() {
    if ((s_nInitFlags & AD_APPLOVIN) == 0) return;
    RegisterNativeCallbacks(AD_APPLOVIN);
    host::Bridge::CallVoid(host::kAdsClass, "InterstitialCache", host::kSigVoid);
}

void CMobAds::AppLovinIncentivizedVideoCache() {
    if ((s_nInitFlags & AD_APPLOVIN) == 0) return;
    RegisterNativeCallbacks(AD_APPLOVIN);
    host::Bridge::CallVoid(host::kAdsClass, "IncentivizedVideoCache", host::kSigVoid);
}

void CMobAds::CallInterstitialDoneCallback() {
    Run(msInterstitialDoneCallback);
}
void CMobAds::CallInterstitialErrorCallback() {
    Run(msInterstitialErrorCallback);
}
void CMobAds::CallVideoDoneCallback() {
    Run(msVideoDoneCallback);
}
void CMobAds::CallVideoErrorCallback() {
    Run(msVideoErrorCallback);
}
void CMobAds::CallVideoCancelledCallback() {
    Run(msVideoCancelledCallback);
}

bool IsTimeForInterstitialAd(bool) {
    return false;
}

void InterstitialAdStop() {}

void BannerAdStart(int, int, int) {}

void BannerAdStop() {}

void BannerAdSetVisible(bool) {}

void LaunchSelfPromoAd(int32_t row) {
    // The row indexes g_sGameAdInfo below, so a negative one or 28 has to be turned away first.
    if (row < 0 || row >= kNumGameAds) return;
    const char* code = g_sGameAdInfo[row].szCode;
    if (g_pAnalytics) g_pAnalytics->logEventWithParam("Redirect", "Game", code);
    std::string host = MobSettings::GetString(MobSettingKeys::kRedirectHost);
    char url[512];
    // A URL longer than 511 characters is cut, not written past the buffer.
    std::snprintf(url, sizeof url, "https://%s/redirect_mobile_store.asp?GC=%s&MC=google", host.c_str(),
                  code);
    CMobSocial().OpenURL(url);
}
