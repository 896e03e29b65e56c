// The lobby's build-time settings (web pages and the social network's application id) and its
// reachability question.
#pragma once

namespace MenuSettingKeys {
inline constexpr const char* kStorePage = "lobby.store_page";  // the game's store page, without its query
inline constexpr const char* kSocialAppId = "lobby.social_app_id";   // the social network's application id
inline constexpr const char* kProductsPage = "lobby.products_page";  // the maker's page of its games
inline constexpr const char* kScreenshot = "lobby.screenshot_url";   // a picture of the game for shares
}  // namespace MenuSettingKeys

// This game's package id, the store page's id query key.
inline constexpr const char* kMenuPackageId = "rer.evazurudari.zizavevovozoraved";

// Whether the host reports the network reachable. The host probes the address of the
// host.probe_host setting (host.probe_port), so pointing it at the game's own service makes the
// lobby come out online when only that service can be reached.
bool MenuIsNetworkReachable();
