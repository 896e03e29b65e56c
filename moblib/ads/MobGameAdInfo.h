#pragma once
// The maker's sibling games, for the self-promotion popup and its redirect page.

struct sGameAdInfo {
    const char* szCode;     // short code (also names the popup's button frames)
    const char* szTitle;    // display title
    const char* szPackage;  // store package id
};

constexpr int kNumGameAds = 28;
extern const sGameAdInfo g_sGameAdInfo[kNumGameAds];
extern const int g_nOurGameAd;  // this game's row
