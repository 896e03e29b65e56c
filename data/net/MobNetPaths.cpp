/*
 * Forwards name checks to serverlines and builds the download folder without adding a separator,
 * so the base path must end in one.
 */
#include "data/net/MobNetPaths.h"

#include "moblib/services/MobFile.h"
#include "platform/localserver/ServerLines.h"

bool MobNetIsContainedPath(const std::string& path) {
    return serverlines::IsContainedPath(path);
}

bool MobNetIsPlainFileName(const std::string& name) {
    return serverlines::IsPlainFileName(name);
}

std::string MobNetDownloadDir() {
    return std::string(CMobFile::GetDownloadContentPath()) + "downloads/";
}
