/*
 * Both answers are read from the settings on each call; a nonzero result of the reachability check
 * counts as online.
 */
#include "lobby/MenuSettings.h"

#include <string>

#include "data/net/MobReachability.h"
#include "lobby/Menu.h"
#include "moblib/services/MobSettings.h"
#include "screens/ScreenSettings.h"

bool MenuIsNetworkReachable() {
    const std::string probe = MobSettings::GetString(MobSettingKeys::kProbeHost);
    return CheckReachability(probe.c_str()) != 0;
}

std::string CSceneMenu::StorePageUrl() {
    return MobScreenSetting(ScreenSettingKeys::kStorePage);
}
