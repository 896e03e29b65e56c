/*
 * Judges relative paths by their text alone, part by part, and names the folder that downloads go
 * to.
 */
#include "data/net/MobNetPaths.h"

#include "moblib/services/MobFile.h"

bool MobNetIsContainedPath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return false;
    size_t start = 0;
    // The bound includes the end, so the part after the last '/' is checked too, as in "a/..".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

bool MobNetIsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::string MobNetDownloadDir() {
    return std::string(CMobFile::GetDownloadContentPath()) + "downloads/";
}
