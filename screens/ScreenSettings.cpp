/*
 * Holds one static default object for each screen setting key and a lookup that reads a key
 * through MobSettings. The objects are constructed during static initialization, so a static
 * initializer in another source file must not count on them being there yet.
 */
#include "screens/ScreenSettings.h"

#include "moblib/services/MobSettings.h"

namespace {

const MobSettings::Default s_supportAddress(ScreenSettingKeys::kSupportAddress, "support@vedevadezav.com");
const MobSettings::Default s_privacyPage(ScreenSettingKeys::kPrivacyPage,
                                         "https://www.vedevadezav.com/privacy_policy.html");
const MobSettings::Default s_storePage(ScreenSettingKeys::kStorePage,
                                       "https://play.google.com/store/apps/details?id=rer.evazurudari."
                                       "zizavevovozoraved");
const MobSettings::Default s_productsPage(ScreenSettingKeys::kProductsPage,
                                          "https://www.vedevadezav.com/products.html");
const MobSettings::Default s_screenshot(ScreenSettingKeys::kScreenshot,
                                        "https://www.vedevadezav.com/images/ls_thumbnail.png");
const MobSettings::Default s_facebookAppId(ScreenSettingKeys::kFacebookAppId, "418230957162334");

}  // namespace

// Returns a string by value. A caller that takes c_str() from the result directly may use the
// pointer only within that same full expression.
std::string MobScreenSetting(const char* pszKey) {
    return MobSettings::GetString(pszKey);
}
