/*
 * Finds the game's data folders: ProgramFolder gives the running program's location,
 * InstalledDataPath tests a folder relative to it, and the server and asset lookups build on that
 * test.
 */
#include "main/GamePaths.h"

#include <filesystem>
#include <system_error>

#include "moblib/services/MobSettings.h"

#ifndef TORVANE_DATA_FROM_BIN
#define TORVANE_DATA_FROM_BIN "../share/torvane-tokens"
#endif
#ifndef TORVANE_SOURCE_DIR
#define TORVANE_SOURCE_DIR ""
#endif

namespace fs = std::filesystem;

namespace {
const MobSettings::Default s_localServerFolder(MobSettingKeys::kLocalServerFolder, "");
}  // namespace

std::string ProgramFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string InstalledDataPath(const std::string& programFolder, const char* part) {
    if (programFolder.empty()) return {};
    std::error_code ec;
    // For /opt/bin and "assets" the default gives /opt/share/torvane-tokens/assets.
    // weakly_canonical also accepts a path that does not exist, so is_directory decides.
    const fs::path path = fs::weakly_canonical(fs::path(programFolder) / TORVANE_DATA_FROM_BIN / part, ec);
    return !ec && fs::is_directory(path, ec) ? path.string() : std::string();
}

std::string LocalServerFolder(const std::string& programFolder) {
    const std::string configured = MobSettings::GetString(MobSettingKeys::kLocalServerFolder);
    // A configured folder is returned without a test that it exists, so it wins even over an
    // installed one.
    if (!configured.empty()) return configured;
    const std::string installed = InstalledDataPath(programFolder, "server");
    if (!installed.empty()) return installed;
    return *TORVANE_SOURCE_DIR ? std::string(TORVANE_SOURCE_DIR) + "/server" : std::string();
}

std::string InstalledAssetFolder(const std::string& programFolder) {
    return InstalledDataPath(programFolder, "assets");
}
