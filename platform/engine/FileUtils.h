// File access: the writable (document) directory, the resource search paths (the asset root),
// full paths for resource names, existence tests and whole-file reads.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils& instance();

    // The writable directory always ends with '/'. Defaults to $TORVANE_DOC_DIR, else
    // $XDG_DATA_HOME/torvane-tokens/, else ~/.local/share/torvane-tokens/; it is created
    // when first asked for.
    void setWritablePath(const std::string& dir);
    std::string getWritablePath() const;
    // Resource folders searched in order (default: the build's asset root).
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    // An absolute path is answered as it is; a relative name is looked up in each search
    // folder (a leading "assets/" is also tried without it, for roots that are the assets
    // folder itself), then relative to the working directory; when nothing exists the name
    // is answered unchanged.
    std::string fullPathForFilename(const std::string& name) const;
    // The art drawn for `scale` pixels a point: at 1.5 and more, each search folder's "2x/"
    // folder (the art made at twice the size) is searched before the folder itself. Art found
    // there is drawn at half its pixel size (artScaleOf).
    void setArtScale(float scale) { m_art2x = scale >= 1.5f; }
    bool usesArt2x() const { return m_art2x; }
    // Resource names (with or without the leading "assets/") of art shown larger than its 1x
    // size: their "2x/" copy is taken at every scale, so it is sampled down, not blown up; it
    // still shows at half its pixel size, in the same points. Replaces the earlier list.
    void setArt2xAlways(const std::vector<std::string>& names);
    // Pixels a point of the art at a full path: 2 for a file of a search folder's "2x/" folder,
    // 1 for any other.
    float artScaleOf(const std::string& fullPath) const;
    // True for an existing regular file (resource name or path).
    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& path) const;
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }
    // Reads the whole file; false when it cannot be read.
    bool getContents(const std::string& name, std::string& out) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    // Writes `data` to an absolute path, replacing it; false on failure.
    static bool writeFile(const std::string& path, const std::string& data);
    // The folder part of a path with its trailing '/' ("" when none).
    static std::string directoryOf(const std::string& path);
    // Notices for missing files (written to stderr when on).
    void setPopupNotify(bool on) { m_notify = on; }
    bool isPopupNotify() const { return m_notify; }
    // Back to the defaults.
    void reset();

private:
    FileUtils();
    std::string m_writable;
    std::vector<std::string> m_searchPaths;
    bool m_notify = false;
    bool m_art2x = false;
    std::unordered_set<std::string> m_art2xAlways;  // names without the leading "assets/"
};

}  // namespace eng
