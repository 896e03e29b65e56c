/*
 * Finds resources by trying a name in an ordered list of search folders, reads and writes whole
 * files, and chooses the folder for the program's own data. getContents and isFileExist both
 * resolve names through fullPathForFilename, so they agree on which file a name means. Folders are
 * stored with a trailing slash, which lets paths be made by plain joining. The search list and art
 * settings belong to the shared instance, and a change affects later lookups only.
 */
#include "platform/engine/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#ifndef TORVANE_ASSET_ROOT
// The build may define a default asset folder; reset prefers the environment variable of the same
// name.
#define TORVANE_ASSET_ROOT ""
#endif

namespace eng {

namespace fs = std::filesystem;

namespace {
// The art made at twice the size, inside each search folder.
const std::string kArt2xFolder = "2x/";
const std::string kAssetsPrefix = "assets/";
// A resource name without its leading "assets/".
std::string withoutAssetsPrefix(const std::string& name) {
    // "assets/ui/a.png" becomes "ui/a.png"; other names come back unchanged.
    return name.compare(0, kAssetsPrefix.size(), kAssetsPrefix) == 0 ? name.substr(kAssetsPrefix.size())
                                                                     : name;
}
std::string withSlash(std::string p) {
    // An empty path stays empty, since a slash alone would mean the root folder.
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}
bool regularFile(const std::string& p) {
    std::error_code ec;
    // With an error code the test answers false for a path it cannot examine instead of throwing.
    return fs::is_regular_file(p, ec);
}
}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils f;
    return f;
}

FileUtils::FileUtils() {
    reset();
}

void FileUtils::reset() {
    m_writable.clear();
    m_searchPaths.clear();
    const char* root = std::getenv("TORVANE_ASSET_ROOT");
    std::string r = (root && *root) ? root : TORVANE_ASSET_ROOT;
    if (!r.empty()) m_searchPaths.push_back(withSlash(r));
    m_notify = false;
    m_art2x = false;
    m_art2xAlways.clear();
}

void FileUtils::setArt2xAlways(const std::vector<std::string>& names) {
    m_art2xAlways.clear();
    // Stored without the prefix, as the lookup also strips it, so both spellings of a name match.
    for (const auto& n : names) m_art2xAlways.insert(withoutAssetsPrefix(n));
}

void FileUtils::setWritablePath(const std::string& dir) {
    m_writable = withSlash(dir);
    if (!m_writable.empty()) {
        std::error_code ec;
        fs::create_directories(m_writable, ec);
    }
}

std::string FileUtils::getWritablePath() const {
    // A folder set by the program comes first, then the environment variables in turn; one that is
    // set but empty counts as absent.
    if (!m_writable.empty()) return m_writable;
    std::string dir;
    if (const char* d = std::getenv("TORVANE_DOC_DIR"); d && *d) {
        dir = d;
    } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
        dir = std::string(x) + "/torvane-tokens";
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        dir = std::string(h) + "/.local/share/torvane-tokens";
    } else {
        dir = "./torvane-data";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    return withSlash(dir);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths.clear();
    for (const auto& p : paths) m_searchPaths.push_back(withSlash(p));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withSlash(path);
    if (front)
        m_searchPaths.insert(m_searchPaths.begin(), p);
    else
        m_searchPaths.push_back(p);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    // Absolute names are returned without checking that the file exists.
    if (name.empty() || isAbsolutePath(name)) return name;
    const std::string relative = name.compare(0, kAssetsPrefix.size(), kAssetsPrefix) == 0
                                     ? name.substr(kAssetsPrefix.size())
                                     : std::string();
    const bool art2x = m_art2x || m_art2xAlways.count(withoutAssetsPrefix(name)) != 0;
    for (const auto& sp : m_searchPaths) {
        // For "assets/ui/a.png", search folder "/g/" and double-size art, this tries
        // /g/2x/assets/ui/a.png, /g/2x/ui/a.png, /g/assets/ui/a.png and /g/ui/a.png. An earlier
        // search folder wins even when a later one has the larger art.
        for (const std::string& folder : {art2x ? sp + kArt2xFolder : std::string(), sp}) {
            if (folder.empty()) continue;
            std::string candidate = folder + name;
            if (regularFile(candidate)) return candidate;
            if (!relative.empty()) {
                candidate = folder + relative;
                if (regularFile(candidate)) return candidate;
            }
        }
    }
    if (regularFile(name)) return name;
    if (m_notify) std::fprintf(stderr, "file not found: %s\n", name.c_str());
    // A name that was not found comes back as given, so callers must test the result or handle a
    // failed open.
    return name;
}

float FileUtils::artScaleOf(const std::string& fullPath) const {
    for (const auto& sp : m_searchPaths) {
        const std::string folder = sp + kArt2xFolder;
        // Compares the start of the path, so it expects one built from the current search folders,
        // as fullPathForFilename returns.
        if (fullPath.compare(0, folder.size(), folder) == 0) return 2.0f;
    }
    return 1.0f;
}

bool FileUtils::isFileExist(const std::string& name) const {
    if (name.empty()) return false;
    return regularFile(fullPathForFilename(name));
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool FileUtils::getContents(const std::string& name, std::string& out) const {
    std::string path = fullPathForFilename(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    // Only a read error counts as failure: an empty file succeeds with empty text. The caller's
    // string is left alone on failure.
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string s;
    // A file that cannot be read and an empty one both give an empty vector.
    if (!getContents(name, s)) return {};
    return std::vector<uint8_t>(s.begin(), s.end());
}

bool FileUtils::writeFile(const std::string& path, const std::string& data) {
    // The path is used as given, without the search folders, and existing content is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Flushing now lets a failed write show in the stream's state before it is returned.
    out.flush();
    return static_cast<bool>(out);
}

std::string FileUtils::directoryOf(const std::string& path) {
    auto pos = path.find_last_of('/');
    if (pos == std::string::npos) return {};
    // The slash is kept: "/a/b.fnt" gives "/a/", ready to have a file name joined to it.
    return path.substr(0, pos + 1);
}

}  // namespace eng
