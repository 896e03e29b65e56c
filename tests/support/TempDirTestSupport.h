// A fresh folder for one test under the system's temporary directory ($TMPDIR,
// else /tmp), removed with everything in it when the object goes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "torvane-test") {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // False when the folder could not be made.
    bool ok() const { return !m_path.empty(); }
    // The folder, without a trailing '/'.
    const std::filesystem::path& path() const { return m_path; }
    // The folder as text ending in '/', as the document-folder calls take it.
    std::string str() const { return m_path.empty() ? std::string() : m_path.string() + "/"; }
    // A file in the folder.
    std::string operator/(const std::string& name) const { return str() + name; }

private:
    std::filesystem::path m_path;
};

}  // namespace testsupport
