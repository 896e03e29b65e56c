#pragma once
// Checks on names that come from the network before they become local paths.

#include <string>

// True for a relative path none of whose '/'-separated parts is "..": it
// stays below the folder it is appended to. Empty counts as relative.
bool MobNetIsContainedPath(const std::string& path);

// True for a single file name: not empty, no '/', not "." or "..".
bool MobNetIsPlainFileName(const std::string& name);
