#pragma once
// How much of a server's reply the game takes, by kind, and where a request
// may lead. Values come from the settings (MobSettingKeys::kMaxTextKb and its
// kin); a setting that is not a positive number leaves its default.

#include <cstdint>

// Redirects a transfer follows before it fails.
inline constexpr long kMobNetMaxRedirects = 5;
// The only schemes a transfer (or a redirect) may use.
inline constexpr const char* kMobNetProtocols = "http,https";

// Bytes of a text file, a file-service query reply or a time reply (256 KiB).
int64_t MobNetTextLimit();
// Bytes of a picture (news) from a server (4 MiB).
int64_t MobNetImageLimit();
// Bytes of a data file or zip package: the zip extractor's unpacked limit.
int64_t MobNetPackageLimit();

// Pixels a side of a picture from a server (MobSettingKeys::kMaxImageSide, 4096).
int MobNetImageSideLimit();
