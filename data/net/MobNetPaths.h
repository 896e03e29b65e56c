#pragma once
// Checks on names that come from the network before they become local paths,
// and the folder those paths live in.

#include <string>

// True for a relative path none of whose '/'-separated parts is "..": it
// stays below the folder it is appended to. Empty counts as relative.
bool MobNetIsContainedPath(const std::string& path);

// True for a single file name: not empty, no '/', not "." or "..".
bool MobNetIsPlainFileName(const std::string& name);

// The folder that server downloads are written to and unpacked in (ends with
// '/'): "downloads/" inside the document folder. The player's state files, the
// error copy and the flags file lie in the document folder itself, so no
// plain name or contained folder below this one can reach them.
std::string MobNetDownloadDir();
