// Where the game's read-only files are: beside the program when it is installed
// (PREFIX/bin/torvane-tokens reads PREFIX/share/torvane-tokens/), else in the build and its source
// tree, so a build runs from its own folder without installing.
#pragma once

#include <string>

namespace MobSettingKeys {
// The folder of the server files the game serves itself; empty: the installed ones, else the
// source tree's server/ folder.
inline constexpr const char* kLocalServerFolder = "server.local_folder";
}  // namespace MobSettingKeys

// The folder of the running program (from /proc/self/exe), without trailing '/'; empty when unknown.
std::string ProgramFolder();
// The installed data folder beside `programFolder` when it holds `part` (a folder: "assets",
// "server"), else empty.
std::string InstalledDataPath(const std::string& programFolder, const char* part);
// The server files to serve: the server.local_folder setting; else the installed ones; else the
// source tree's.
std::string LocalServerFolder(const std::string& programFolder);
// The assets: the installed ones, else empty (the engine's default: the build's asset folder).
std::string InstalledAssetFolder(const std::string& programFolder);
