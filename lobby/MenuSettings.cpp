#include "lobby/MenuSettings.h"

#include <string>

#include "data/net/MobReachability.h"
#include "lobby/Menu.h"
#include "moblib/services/MobSettings.h"

namespace {
MobSettings::Default s_storePage(MenuSettingKeys::kStorePage, "https://play.google.com/store/apps/details");
MobSettings::Default s_socialAppId(MenuSettingKeys::kSocialAppId, "381742950617204");
MobSettings::Default s_productsPage(MenuSettingKeys::kProductsPage, "https://www.vedevadezav.com/games.html");
MobSettings::Default s_screenshot(MenuSettingKeys::kScreenshot,
                                  "https://www.vedevadezav.com/images/torvane_tokens_share.png");
}  // namespace

bool MenuIsNetworkReachable() {
    const std::string probe = MobSettings::GetString(MobSettingKeys::kProbeHost);
    return CheckReachability(probe.c_str()) != 0;
}

std::string CSceneMenu::StorePageUrl() {
    return MobSettings::GetString(MenuSettingKeys::kStorePage) + "?id=" + kMenuPackageId;
}
