#pragma once
// Settings of the server files: where the cloud file service and the time
// service are, and the key and GUID they want. The compiled-in defaults point
// at a torvane-server on this machine started with its own defaults
// (tools/server), so the game and the local service agree out of the box.

namespace ServerSettingKeys {
inline constexpr const char* kFileService = "server.file_service";  // base address with scheme
inline constexpr const char* kAppKey = "server.app_key";            // secret, 32 characters
inline constexpr const char* kTimeService = "server.time_service";  // address of /time/now.asp
inline constexpr const char* kTimeGuid = "server.time_guid";        // secret, 8-4-4-4-12 hex
}  // namespace ServerSettingKeys

namespace ServerSettingDefaults {
inline constexpr const char* kHost = "127.0.0.1";
inline constexpr int kPort = 8765;
inline constexpr const char* kFileService = "http://127.0.0.1:8765";
inline constexpr const char* kAppKey = "c07b0e0d4ae955d12abcbac7cbaea783";
inline constexpr const char* kTimeService = "http://127.0.0.1:8765/time/now.asp";
inline constexpr const char* kTimeGuid = "E1A1D977-B9B1-4424-BCC6-04B8681C4216";
}  // namespace ServerSettingDefaults
