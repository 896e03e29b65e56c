// Addresses the options and share screens use: the support mailbox, the privacy page, the game's
// store page, the maker's products page and screenshot, and the social network's application id.
// Each is a setting with a built-in default (MobSettings), so a torvane.ini or --set can point
// them elsewhere. None of them is a secret.
#pragma once

#include <string>

namespace ScreenSettingKeys {
inline constexpr const char* kSupportAddress = "links.support_email";
inline constexpr const char* kPrivacyPage = "links.privacy_page";
inline constexpr const char* kStorePage = "links.store_page";
inline constexpr const char* kProductsPage = "links.products_page";
inline constexpr const char* kScreenshot = "links.screenshot";
inline constexpr const char* kFacebookAppId = "social.facebook_app_id";
}  // namespace ScreenSettingKeys

// The value of one of the keys above (its default when nothing overrides it).
std::string MobScreenSetting(const char* pszKey);
