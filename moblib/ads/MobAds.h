#pragma once
// The advertising hooks. The game shows no ads: the bridge only asks the host
// to prepare its ad network and registers the native methods through which
// the host reports ad results; the interstitial and banner hooks answer no and
// do nothing.

#include <atomic>
#include <cstdint>

class CMobAds {
public:
    enum eAdNetwork : uint32_t {
        AD_AMAZON = 1,
        AD_APPLOVIN = 2,
        AD_FLURRY = 4,
        AD_MILLENNIAL = 8,
        AD_SUPERSONIC = 64,
        AD_CHARTBOOST = 256,
        AD_HEYZAP = 512,
    };
    using AdCallback = void (*)();

    static uint32_t s_nInitFlags;
    static uint32_t s_nOldAdProviderRegistered;
    // Result slots; the host may report on its own thread, hence atomic.
    static std::atomic<AdCallback> msInterstitialDoneCallback;
    static std::atomic<AdCallback> msInterstitialErrorCallback;
    static std::atomic<AdCallback> msVideoDoneCallback;
    static std::atomic<AdCallback> msVideoErrorCallback;
    static std::atomic<AdCallback> msVideoCancelledCallback;

    // Keeps the flags without the bits 1, 4, 8, 16, 32, 64 and 512.
    static void Init(uint32_t flags);
    // With the AppLovin bit set: registers the natives (once) and asks the host
    // to prepare an interstitial or a rewarded video.
    static void AppLovinInterstitialCache();
    static void AppLovinIncentivizedVideoCache();
    static void RegisterNativeCallbacks(uint32_t networkId);

    // Native entry points (the host's thread): each runs its slot when filled.
    static void CallInterstitialDoneCallback();
    static void CallInterstitialErrorCallback();
    static void CallVideoDoneCallback();
    static void CallVideoErrorCallback();
    static void CallVideoCancelledCallback();
};

bool IsTimeForInterstitialAd(bool fromMenu);  // always false
void InterstitialAdStop();
void BannerAdStart(int bannerSize, int bannerRegion, int refreshRate);
void BannerAdStop();
void BannerAdSetVisible(bool visible);
// Opens the store page of a sibling game (rows 0 to 27 of g_sGameAdInfo).
void LaunchSelfPromoAd(int32_t row);
